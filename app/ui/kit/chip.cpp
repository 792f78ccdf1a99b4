/*
 * Draws a pill-shaped button by hand, with its own size, text cutting and tooltip. The setters and
 * the hover handlers only store state and ask for a repaint; paintEvent() then derives the colours
 * from selection, look, hover, focus and the enabled state. sizeHint() and shownText() reserve the
 * same icon and padding widths, so the two must change together. Painting and the tooltip both
 * take their text from shownText(), which keeps them agreed on whether it was cut.
 */
#include "app/ui/kit/chip.h"

#include "app/ui/theme/app_colors.h"
#include "app/ui/kit/line_icons.h"
#include "app/ui/theme/app_fonts.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kHeight = 34;
constexpr int kMaxWidth = 280;  // a long name is cut, so that a row of chips fits a dialog
constexpr int kSidePadding = 16;
constexpr int kIconSize = 16;
constexpr int kIconGap = 6;
}  // namespace

Chip::Chip(const QString& text, QWidget* parent) : QAbstractButton(parent), m_accent(AppColors::brand) {
    setText(text);
    setFont(AppFonts::text(13, QFont::Medium));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Chip::setSelected(bool selected) {
    if (m_selected == selected) return;
    m_selected = selected;
    update();
}

void Chip::setAccent(const QColor& accent) {
    m_accent = accent;
    update();
}

void Chip::setLook(Look look) {
    m_look = look;
    update();
}

QSize Chip::sizeHint() const {
    const int iconWidth = icon().isNull() ? 0 : kIconSize + kIconGap;
    // Rounded up: a width rounded down cuts the last letter of a text that had room.
    const int textWidth = int(std::ceil(QFontMetricsF(font()).horizontalAdvance(text())));
    // A text 60.2 wide counts as 61, giving 61 + 32 = 93 without an icon and 22 more, 115, with
    // one. Anything above 280 is held there and left to shownText() to cut.
    return {std::min(kMaxWidth, iconWidth + textWidth + 2 * kSidePadding), kHeight};
}

QString Chip::shownText() const {
    const int iconWidth = icon().isNull() ? 0 : kIconSize + kIconGap;
    // At the full 280 this leaves 248 for the text, or 226 beside an icon. The floor of 0 covers a
    // chip squeezed narrower than its padding.
    return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, width() - iconWidth - 2 * kSidePadding));
}

bool Chip::event(QEvent* event) {
    // A cut text reads whole in the tooltip; a whole one needs none.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        const QString shown = shownText();
        if (shown == text()) {
            // Ignoring the event lets Qt offer it to the parent widget, whose own tooltip may then
            // show. A tooltip set on the chip skips this branch and is handled by the base class.
            event->ignore();
            return true;
        }
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        return true;
    }
    return QAbstractButton::event(event);
}

void Chip::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void Chip::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void Chip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1 px border on whole pixels and keeps it inside the widget.
    // At height 34 the pill is 33 high, so its radius is 16.5.
    const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = pill.height() / 2;
    QColor fill, border, ink;
    if (m_selected && m_look == Look::Tonal) {
        fill = m_hovered ? AppColors::brandPale.darker(104) : AppColors::brandPale;
        border = m_accent;
        ink = AppColors::brandInk;
    } else if (m_selected) {
        fill = m_hovered ? m_accent.darker(110) : m_accent;
        border = fill;
        ink = Qt::white;
    } else {
        fill = m_hovered ? AppColors::hover : AppColors::card;
        border = hasFocus() ? m_accent : AppColors::borderStrong;
        ink = AppColors::text;
    }
    if (!isEnabled()) ink = AppColors::textMuted, fill.setAlphaF(0.6f);
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    p.drawRoundedRect(pill, radius, radius);
    p.setPen(ink);
    p.setFont(font());
    const QString shown = shownText();
    // In its own reading direction: a cut Latin name in an Arabic window keeps its ellipsis at its end.
    p.setLayoutDirection(Qt::LayoutDirectionAuto);
    if (icon().isNull()) {
        p.drawText(rect(), Qt::AlignCenter, shown);
        return;
    }
    // Icon and text centred together, the icon on the leading side.
    const int textWidth = fontMetrics().horizontalAdvance(shown);
    QRect content(0, 0, kIconSize + kIconGap + textWidth, height());
    content.moveCenter(rect().center());
    QRect iconRect(content.left(), (height() - kIconSize) / 2, kIconSize, kIconSize);
    // QRect::right() is the last pixel inside, hence the + 1. With a text 50 wide the content is
    // 72: the icon covers 0 to 15 and the text starts at 22.
    QRect textRect(iconRect.right() + 1 + kIconGap, 0, textWidth, height());
    // Mirrored within the same content box: in that example the text moves to 0 to 49 and the icon
    // to 56 to 71, which keeps the gap of 6.
    if (layoutDirection() == Qt::RightToLeft) {
        iconRect.moveRight(content.right());
        textRect.moveLeft(content.left());
    }
    p.drawPixmap(iconRect, tintedPixmap(icon(), kIconSize, ink, devicePixelRatioF()));
    p.drawText(textRect, Qt::AlignCenter, shown);
}
