/*
 * Draws stock items as cards and turns a left-button release on a card's plus or minus into a step
 * request. Painting and hit testing both take their rectangles from layout(), which works them out
 * afresh from the cell, the item, the currency and the grid's width, so a click meets what was
 * drawn. The width has to be set before the view lays out its cells, because cellSize() derives
 * the cell from it. No quantity is changed here: stepRequested carries the item and a step of 1 or
 * -1 to whoever stores it.
 */
#include "app/ui/stock/inventory_card_delegate.h"

#include "app/core/models/stock_levels.h"
#include "app/core/services/translate.h"
#include "app/core/utils/currency_helper.h"
#include "app/ui/kit/card_frame.h"
#include "app/ui/kit/material_icon.h"
#include "app/ui/kit/painted_text.h"
#include "app/ui/kit/record_list_model.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kPadding = 14;
constexpr int kIcon = 40;
constexpr int kButton = 28;
constexpr int kButtonGap = 6;
constexpr int kSpacing = 12;
constexpr int kLineGap = 3;

constexpr QColor kLowBorder{0xFE, 0xCA, 0xCA};
constexpr QColor kLowGround{0xFE, 0xE2, 0xE2};

QFont nameFont() { return AppFonts::text(14, QFont::DemiBold); }
QFont lineFont(bool strong = false) { return AppFonts::text(12, strong ? QFont::DemiBold : QFont::Normal); }
int lineHeight(const QFont& font) { return QFontMetrics(font).height(); }

// The target rectangle fixes the glyph at size by size logical pixels, however many pixels the
// pixmap itself holds.
void drawGlyph(QPainter* p, const QRect& rect, MaterialIcon icon, const QColor& colour, int size) {
    const QPixmap glyph = materialPixmap(icon, colour, size);
    p->drawPixmap(QRect(rect.center() - QPoint(size / 2, size / 2), QSize(size, size)), glyph);
}

}  // namespace

InventoryCardDelegate::InventoryCardDelegate(QObject* parent)
    : QStyledItemDelegate(parent), m_currency(CurrencyHelper::defaultCurrency) {}

// Asks for no repaint, since the delegate keeps no pointer to its view: the caller has to update
// the viewport, as InventoryScreen::showSalon does.
void InventoryCardDelegate::setCurrency(const QString& currency) { m_currency = currency; }

// For a width of 1000 a card is (1000 - 32) / 3 = 322.67 wide and 129 high, so the cell is 333 by
// 145. For 600 the card is 189.33 wide, its height of 76 is raised to 88, and the cell is 199 by
// 104.
QSize InventoryCardDelegate::cellSize(int gridWidth) {
    const double card = (gridWidth - (kColumns - 1) * kGap) / double(kColumns);
    const int height = std::max(kMinCardHeight, int(std::lround(card / kAspect)));
    // The view starts a new row where a cell would reach the grid's right edge: three cells must
    // end short of it, or a width that divides by three wraps the rows after two cells.
    return {std::max(1, (gridWidth - 1) / kColumns), height + kGap};
}

// Works out the card in three steps: its column and edges, then the parts from left to right, then
// their mirroring. Until a grid width is set, three times the cell's own width stands in for it.
InventoryCardDelegate::Layout InventoryCardDelegate::layout(const QStyleOptionViewItem& option,
                                                            const InventoryModel& item) const {
    Layout l;
    l.low = isLowStock(item);
    // The cells split the width in thirds; the cards, kGap apart, sit at the same places in
    // either direction, so the column follows from where the cell starts.
    const int width = m_gridWidth > 0 ? m_gridWidth : option.rect.width() * kColumns;
    const double card = (width - (kColumns - 1) * kGap) / double(kColumns);
    // Cells are a little narrower than a third of the width, so they start a little before each
    // third: round.
    const int cell = cellSize(width).width();
    // With a width of 1000 the cells start at 0, 333 and 666, which gives columns 0, 1 and 2.
    // Rounding both edges of a card, rather than its width, yields 0 to 323, 339 to 661 and 677 to
    // 1000, so the gaps stay at 16 while the widths differ by a pixel.
    const int column = std::clamp(int(std::lround(double(option.rect.x()) / cell)), 0, kColumns - 1);
    const int left = int(std::lround(column * (card + kGap)));
    const int right = int(std::lround(column * (card + kGap) + card));
    l.card = QRect(left, option.rect.top(), right - left, option.rect.height() - kGap);

    const QRect content = l.card.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    const int middle = content.center().y();
    // Laid out from the left, then mirrored within the card for a right-to-left view.
    l.icon = QRect(content.left(), middle - kIcon / 2, kIcon, kIcon);
    const int buttons = 2 * kButton + kButtonGap;
    // QRect::right() is the last column inside the rectangle, hence the + 1 before subtracting a
    // width; bottom() is treated the same way below. The pair is 28 + 6 + 28 = 62 high and centred
    // on the card's middle line.
    l.plus = QRect(content.right() + 1 - kButton, middle - buttons / 2, kButton, kButton);
    l.minus = QRect(l.plus.left(), l.plus.bottom() + 1 + kButtonGap, kButton, kButton);

    l.quantityText = QStringLiteral("%1: %2 (%3: %4)")
                         .arg(i18n::tr("inventory_qty"))
                         .arg(item.quantity())
                         .arg(i18n::tr("inventory_min"))
                         .arg(item.minQuantity());
    // An unset or zero price leaves priceText empty; l.price then stays a null rectangle, and
    // paint() tests that to skip the line.
    if (item.price() && *item.price() > 0) l.priceText = CurrencyHelper::format(*item.price(), m_currency);
    const int textLeft = l.icon.right() + 1 + kSpacing;
    // On a very narrow card the icon and buttons can use up the whole width; the clamp keeps the
    // text width from going negative.
    const int textWidth = std::max(0, l.plus.left() - kSpacing - textLeft);
    const int nameHeight = lineHeight(nameFont());
    const int line = lineHeight(lineFont());
    // The block counts two lines, or three with a price, so the texts stay centred on the icon
    // either way.
    const int block = nameHeight + kLineGap + line + (l.priceText.isEmpty() ? 0 : kLineGap + line);
    const int top = middle - block / 2;
    l.name = QRect(textLeft, top, textWidth, nameHeight);
    l.quantity = QRect(textLeft, l.name.bottom() + 1 + kLineGap, textWidth, line);
    if (!l.priceText.isEmpty()) l.price = QRect(textLeft, l.quantity.bottom() + 1 + kLineGap, textWidth, line);
    l.nameText = QFontMetrics(nameFont()).elidedText(item.name(), Qt::ElideRight, textWidth);
    // Measured in the font paint() uses, which is bolder for a low item: eliding with the normal
    // one could leave a text too wide for its rectangle.
    l.quantityText = QFontMetrics(lineFont(l.low)).elidedText(l.quantityText, Qt::ElideRight, textWidth);

    // Only the parts are mirrored, with the card as the frame. In a card from 0 to 323 the icon
    // moves from x = 14 to x = 269; left to right, visualRect returns the rectangle unchanged.
    for (QRect* r : {&l.icon, &l.name, &l.quantity, &l.price, &l.plus, &l.minus})
        if (!r->isNull()) *r = QStyle::visualRect(option.direction, l.card, *r);
    return l;
}

// The point is in the same view coordinates as option.rect. Gaps, texts and the icon give none,
// and so does minus once the quantity is 0 or less.
InventoryCardDelegate::Action InventoryCardDelegate::actionAt(const QStyleOptionViewItem& option,
                                                              const InventoryModel& item, const QPoint& point) const {
    const Layout l = layout(option, item);
    if (l.plus.contains(point)) return Action::plus;
    if (l.minus.contains(point) && item.quantity() > 0) return Action::minus;
    return Action::none;
}

// The painter is shared with the view's other cells, so its pen, brush and render hint are saved
// first and restored at the end.
void InventoryCardDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const InventoryModel& item = RecordListModel<InventoryModel>::recordAt(index);
    const Layout l = layout(option, item);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    paintCard(*p, l.card, CardStyle{.radius = 12, .border = l.low ? kLowBorder : AppColors::border});

    p->setPen(Qt::NoPen);
    p->setBrush(l.low ? kLowGround : AppColors::brandPale);
    p->drawEllipse(l.icon);
    drawGlyph(p, l.icon, l.low ? MaterialIcon::warningAmber : MaterialIcon::inventory2,
              l.low ? AppColors::danger : AppColors::brand, 22);

    // Mirroring moved the text rectangles but not the text inside them, so the alignment has to
    // follow the direction as well.
    const Qt::Alignment leading = option.direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    drawText(p, l.name, l.nameText, nameFont(), AppColors::textStrong, leading);
    drawText(p, l.quantity, l.quantityText, lineFont(l.low), l.low ? AppColors::danger : AppColors::textSecondary,
             leading);
    if (!l.price.isNull()) drawText(p, l.price, l.priceText, lineFont(), AppColors::textSecondary, leading);

    // Has to stay the same condition as in actionAt(), or a muted button would react to a click,
    // or a coloured one would not.
    const bool canTakeOne = item.quantity() > 0;
    const struct {
        QRect rect;
        MaterialIcon icon;
        QColor colour;
        bool enabled;
    } buttons[] = {{l.plus, MaterialIcon::add, AppColors::success, true},
                   {l.minus, MaterialIcon::remove, AppColors::danger, canTakeOne}};
    for (const auto& b : buttons) {
        const QColor colour = b.enabled ? b.colour : AppColors::textMuted;
        p->setPen(Qt::NoPen);
        p->setBrush(AppColors::withAlpha(colour, 0.12));
        p->drawRoundedRect(b.rect, 8, 8);
        drawGlyph(p, b.rect, b.icon, colour, 18);
    }
    p->restore();
}

// Depends on neither the item nor the option, so the cells share one size. With the width still 0
// it gives 1 by 104.
QSize InventoryCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return cellSize(m_gridWidth);
}

// Acts on the release, and returns true only when a step was requested; false leaves the event to
// the view's usual handling. The signal passes a reference to the model's record, so a receiver
// that works on after the call needs its own copy.
bool InventoryCardDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) {
    if (event->type() != QEvent::MouseButtonRelease) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    const InventoryModel& item = RecordListModel<InventoryModel>::recordAt(index);
    switch (actionAt(option, item, mouse->position().toPoint())) {
    case Action::plus: emit stepRequested(item, 1); return true;
    case Action::minus: emit stepRequested(item, -1); return true;
    case Action::none: return false;
    }
    return false;
}
