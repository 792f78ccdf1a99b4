/*
 * Draws the disc and its letter in one shared function, which the widget calls with its own rect
 * and other painters call with a rect of their choice.
 */
#include "app/ui/messages/initial_avatar.h"

#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"

#include <QPainter>
#include <cmath>

namespace initial_avatar {

QString initialOf(const QString& name) { return name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper(); }

void paint(QPainter& painter, const QRectF& disc, const QString& name) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColors::brandPale);
    painter.drawEllipse(disc);
    // The letter scales with the disc: a height of 44 gives 18.48, rounded to a font size of 18.
    painter.setFont(AppFonts::text(int(std::lround(disc.height() * 0.42)), QFont::DemiBold));
    painter.setPen(AppColors::brandInk);
    painter.drawText(disc, Qt::AlignCenter, initialOf(name));
    painter.restore();
}

}  // namespace initial_avatar

InitialAvatar::InitialAvatar(const QString& name, int radius, QWidget* parent) : QWidget(parent), m_name(name) {
    // The disc fills the whole widget, so a radius of 20 fixes it at 40 by 40.
    setFixedSize(2 * radius, 2 * radius);
}

void InitialAvatar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    initial_avatar::paint(p, QRectF(rect()), m_name);
}
