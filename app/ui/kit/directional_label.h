#pragma once

#include <QLabel>

// A label whose text starts at the leading side of the layout (the right in a right-to-left
// window) whatever its own script. A plain QLabel aligns by its text instead, so a name, a
// figure or a French fallback text would stick to the left of an Arabic screen. A label centred
// horizontally stays centred.
class DirectionalLabel : public QLabel {
    Q_OBJECT
public:
    explicit DirectionalLabel(const QString& text = QString(), QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void followDirection();
};

// Gives a label of the kit its font, colour and name (for finding it: tests, screens).
DirectionalLabel* styleLabel(DirectionalLabel* label, const QFont& font, const QColor& colour,
                             const QString& objectName = QString());
// A label of the kit: text in the given font and colour, named for finding it (tests, screens).
DirectionalLabel* makeLabel(const QString& text, const QFont& font, const QColor& colour,
                            const QString& objectName = QString());
