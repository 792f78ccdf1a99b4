#pragma once

#include "app/ui/kit/card_frame.h"

#include <QIcon>
#include <optional>

class QLabel;

// One key figure on a white card: the icon in a square tinted with the card's colour, then the
// title in small grey text, the value in large bold text and, when given, a subtitle under it.
// Cards of a row share its width whatever their texts: the title and subtitle wrap, and a value
// too wide for its card is drawn smaller, down to a readable size, then on two lines.
class StatCard : public CardFrame {
    Q_OBJECT
public:
    StatCard(const QString& title, const QString& value, const QIcon& icon, const QColor& colour,
             const std::optional<QString>& subtitle = std::nullopt, QWidget* parent = nullptr);

    QString title() const;
    QString value() const;
    std::optional<QString> subtitle() const;
    void setTexts(const QString& title, const QString& value, const std::optional<QString>& subtitle);
    // Another icon and colour, for a figure whose colour carries its sign.
    void setIcon(const QIcon& icon, const QColor& colour);
    QColor colour() const { return m_colour; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitValue();

    QWidget* m_badge;
    QColor m_colour;
    QLabel* m_title;
    QLabel* m_value;
    QLabel* m_subtitle;
};
