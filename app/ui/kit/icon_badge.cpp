/*
 * Paints a tinted icon in the middle of a rounded square. The widget's size is fixed at
 * construction from the icon size and padding, and painting uses the same two values.
 */
#include "app/ui/kit/icon_badge.h"

#include "app/ui/theme/app_colors.h"
#include "app/ui/kit/line_icons.h"

#include <QPainter>

IconBadge::IconBadge(const QIcon& icon, const QColor& colour, int iconSize, int padding, int radius, QWidget* parent)
    : QWidget(parent),
      m_icon(icon),
      m_colour(colour),
      m_background(AppColors::withAlpha(colour, 0.10)),
      m_iconSize(iconSize),
      m_padding(padding),
      m_radius(radius) {
    // sizeHint reads the icon size and padding, so both must be initialised before this call.
    setFixedSize(sizeHint());
}

void IconBadge::setBackground(const QColor& background) {
    m_background = background;
    update();
}

// An icon of 24 with padding 12 gives a side of 48.
QSize IconBadge::sizeHint() const { return {m_iconSize + 2 * m_padding, m_iconSize + 2 * m_padding}; }

void IconBadge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_background);
    p.drawRoundedRect(rect(), m_radius, m_radius);
    const QPixmap pm = tintedPixmap(m_icon, m_iconSize, m_colour, devicePixelRatioF());
    if (!pm.isNull()) p.drawPixmap(QPoint(m_padding, m_padding), pm);
}
