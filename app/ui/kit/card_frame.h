#pragma once

#include <QColor>
#include <QFrame>

class QPainter;

// How a card is drawn: a rounded fill, an optional border and an optional soft shadow.
struct CardStyle {
    int radius = 12;
    QColor fill = Qt::white;
    QColor border;             // no border when invalid
    double shadowOpacity = 0;  // black at this opacity; no shadow at 0
    int shadowBlur = 0;
    int shadowOffsetY = 0;

    // Room the shadow needs below the card.
    int shadowExtent() const { return shadowOpacity > 0 ? shadowBlur + shadowOffsetY : 0; }
};

// Paints a card in rect (the card itself; the shadow spreads outside it).
void paintCard(QPainter& painter, const QRectF& rect, const CardStyle& style);

// A widget drawn as a card. Its contents margins leave room for the shadow above and below (a
// card is as wide as its widget, with or without a shadow), so a layout set on it only needs its
// own inner spacing.
class CardFrame : public QFrame {
    Q_OBJECT
public:
    explicit CardFrame(const CardStyle& style = {}, QWidget* parent = nullptr);
    const CardStyle& cardStyle() const { return m_style; }
    // The card's own rectangle, inside the room left for the shadow.
    QRect cardRect() const { return contentsRect(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CardStyle m_style;
};
