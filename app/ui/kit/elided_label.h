#pragma once

#include "app/ui/kit/directional_label.h"

// A one-line label that cuts its text with an ellipsis to the width it is given, at the end of
// the text (the left in a right-to-left text). The whole text stays readable in the tooltip.
class ElidedLabel : public DirectionalLabel {
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    void setFullText(const QString& text);
    const QString& fullText() const { return m_full; }
    // As wide as the whole text, so a layout with room shows it all, whatever was cut before.
    QSize sizeHint() const override;
    // As narrow as an ellipsis: the text shown must not hold the label at the width it once had.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void elide();
    QString m_full;
};

// An elided label of the kit: the whole text in the given font and colour, named for finding it
// (tests, screens), as makeLabel makes a plain one.
ElidedLabel* makeElidedLabel(const QString& text, const QFont& font, const QColor& colour,
                             const QString& objectName = QString());
