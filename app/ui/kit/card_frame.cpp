#include "app/ui/kit/card_frame.h"

#include <QPainter>
#include <QPainterPath>

void paintCard(QPainter& painter, const QRectF& rect, const CardStyle& style) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (style.shadowOpacity > 0 && style.shadowBlur > 0) {
        // A blur approximated by stacked, growing rounded rectangles of equal faint alpha: the
        // full opacity at the card's edge, fading out over half the blur distance.
        const QRectF base = rect.translated(0, style.shadowOffsetY);
        QColor layer(0, 0, 0);
        layer.setAlphaF(static_cast<float>(style.shadowOpacity / style.shadowBlur));
        painter.setBrush(layer);
        for (int i = style.shadowBlur; i >= 1; --i) {
            const double grow = i / 2.0;
            painter.drawRoundedRect(base.adjusted(-grow, -grow, grow, grow), style.radius + grow, style.radius + grow);
        }
    }
    painter.setBrush(style.fill);
    if (style.border.isValid()) {
        painter.setPen(QPen(style.border, 1));
        painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), style.radius, style.radius);
    } else {
        painter.drawRoundedRect(rect, style.radius, style.radius);
    }
    painter.restore();
}

CardFrame::CardFrame(const CardStyle& style, QWidget* parent) : QFrame(parent), m_style(style) {
    // The shadow falls downwards: room above and below, less above. None at the sides, so that
    // cards with and without a shadow line up on the same edges; the faint side of the shadow is
    // cut there.
    const int top = style.shadowOpacity > 0 ? std::max(0, style.shadowBlur - style.shadowOffsetY) : 0;
    setContentsMargins(0, top, 0, style.shadowExtent());
}

void CardFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintCard(painter, cardRect(), m_style);
}
