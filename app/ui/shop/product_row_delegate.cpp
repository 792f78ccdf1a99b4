/*
 * Paints a product row and turns clicks and tooltips on it into actions, without creating any
 * widget per row. layout() works out all the rectangles and shortened texts from the row's
 * rectangle, and both paint() and actionAt() call it, so the clickable areas match what is drawn.
 * Mouse releases and tooltip requests go through actionAt(); a click on a button becomes a signal
 * carrying the product. The only state held is the currency, so a change to it needs a repaint
 * from the owner.
 */
#include "app/ui/shop/product_row_delegate.h"

#include "app/core/models/stock_levels.h"
#include "app/core/services/translate.h"
#include "app/core/utils/currency_helper.h"
#include "app/ui/kit/material_icon.h"
#include "app/ui/kit/painted_text.h"
#include "app/ui/kit/record_list_model.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace {

constexpr int kPaddingX = 16;
constexpr int kCellGap = 12;
// Side of the clickable square; the glyph painted in its middle is smaller, at 20.
constexpr int kIconButton = 32;
// Each column's share of the row.
constexpr std::array<double, ProductRowDelegate::columnCount> kShares{3.0, 2.0, 1.5, 1.0, 1.3, 1.2};

constexpr QColor kStockOrange{0xEA, 0x58, 0x0C};

// layout() measures with these fonts and paint() draws with them. Both must use the same one, or
// texts would be cut at the wrong width.
QFont nameFont() { return AppFonts::text(14, QFont::DemiBold); }
QFont cellFont() { return AppFonts::text(13); }
QFont stockFont() { return AppFonts::text(14, QFont::DemiBold); }
QFont badgeFont() { return AppFonts::text(11, QFont::DemiBold); }

QColor stockColour(const ProductModel& product) {
    switch (stockLevelOf(product)) {
    case StockLevel::out: return AppColors::danger;
    case StockLevel::low: return kStockOrange;
    case StockLevel::ok: return AppColors::success;
    }
    // Reached only by a value outside the three levels; it keeps the function returning a colour.
    return AppColors::text;
}

}  // namespace

ProductRowDelegate::ProductRowDelegate(QObject* parent)
    : QStyledItemDelegate(parent), m_currency(CurrencyHelper::defaultCurrency) {}

// Does not repaint by itself: the view's viewport has to be updated afterwards.
void ProductRowDelegate::setCurrency(const QString& currency) { m_currency = currency; }

// Splits the width left after padding and gaps by share, left to right, then mirrors the result. A
// row 1092 wide has 1060 inside the padding and 1000 without the five gaps; the shares add up to
// 10, so the cells are 300, 200, 150, 100, 130 and 120 wide, starting at 16, 328, 540, 702, 814
// and 956.
std::array<QRect, ProductRowDelegate::columnCount> ProductRowDelegate::columns(const QRect& row,
                                                                               Qt::LayoutDirection direction) {
    std::array<QRect, columnCount> cells;
    const QRect inner = row.adjusted(kPaddingX, 0, -kPaddingX, 0);
    double total = 0;
    for (double share : kShares) total += share;
    const double room = inner.width() - (columnCount - 1) * kCellGap;
    // Kept as a double so that rounding one cell down does not shift all those after it.
    double x = inner.left();
    for (int c = 0; c < columnCount; ++c) {
        const double width = room * kShares[size_t(c)] / total;
        cells[size_t(c)] = QRect(int(x), row.top(), int(width), row.height());
        x += width + kCellGap;
    }
    for (QRect& cell : cells) cell = QStyle::visualRect(direction, row, cell);
    return cells;
}

Qt::Alignment ProductRowDelegate::alignment(Column column, Qt::LayoutDirection direction) {
    const bool number = column == price || column == stock;
    const bool rtl = direction == Qt::RightToLeft;
    // The test flips the side when exactly one of the two holds: a price goes right in a
    // left-to-right view and left in a mirrored one, and text does the reverse. The result is a
    // physical side, already mirrored.
    return number != rtl ? Qt::AlignRight : Qt::AlignLeft;
}

ProductRowDelegate::Layout ProductRowDelegate::layout(const QStyleOptionViewItem& option,
                                                      const ProductModel& p) const {
    Layout l;
    const Qt::LayoutDirection direction = option.direction;
    l.cells = columns(option.rect, direction);
    l.nameText = elided(nameFont(), p.name(), l.cells[product].width());
    l.categoryText = elided(cellFont(), p.category(), l.cells[category].width());
    l.priceText = CurrencyHelper::format(p.price(), m_currency);
    l.stockText = QString::number(p.stock());
    l.badgeText = p.isActive() ? i18n::tr("boutique_active") : i18n::tr("boutique_inactive");

    const QRect statusCell = l.cells[status];
    const QFontMetrics badge(badgeFont());
    // The text plus 20 pixels of padding, but never wider than the cell; paint() shortens the text
    // when this limit applies.
    const QSize badgeSize(std::min(statusCell.width(), badge.horizontalAdvance(l.badgeText) + 20), badge.height() + 8);
    const int badgeTop = statusCell.center().y() - badgeSize.height() / 2;
    l.badge = QRect(QPoint(statusCell.left(), badgeTop), badgeSize);
    if (direction == Qt::RightToLeft) l.badge.moveRight(statusCell.right());

    const QRect actionsCell = l.cells[actions];
    const int top = actionsCell.center().y() - kIconButton / 2;
    l.edit = QRect(actionsCell.left(), top, kIconButton, kIconButton);
    // QRect::right() is the last pixel inside, hence the extra 1 before the gap of 4. With edit at
    // 956 its right is 987, and remove starts at 992. The mirrored branch gets the same gap by
    // subtracting 5.
    l.remove = QRect(l.edit.right() + 1 + 4, top, kIconButton, kIconButton);
    if (direction == Qt::RightToLeft) {
        l.edit.moveRight(actionsCell.right());
        l.remove.moveRight(l.edit.left() - 5);
    }
    return l;
}

ProductRowDelegate::Action ProductRowDelegate::actionAt(const QStyleOptionViewItem& option, const ProductModel& product,
                                                        const QPoint& point) const {
    const Layout l = layout(option, product);
    if (l.edit.contains(point)) return Action::edit;
    if (l.remove.contains(point)) return Action::remove;
    return Action::none;
}

// The painter is shared with the other rows, so its state is saved first and restored at the end.
// The hover fill comes before the bottom line, which it would otherwise cover.
void ProductRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const ProductModel& product = RecordListModel<ProductModel>::recordAt(index);
    const Layout l = layout(option, product);
    const Qt::LayoutDirection d = option.direction;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    if (option.state & QStyle::State_MouseOver) p->fillRect(option.rect, AppColors::brandTint);
    p->setPen(AppColors::border);
    p->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());

    // The enumerator needs its class name here because the local variable product hides it.
    drawText(p, l.cells[ProductRowDelegate::product], l.nameText, nameFont(), AppColors::textStrong,
             alignment(ProductRowDelegate::product, d));
    drawText(p, l.cells[category], l.categoryText, cellFont(), AppColors::textSecondary, alignment(category, d));
    drawText(p, l.cells[price], l.priceText, cellFont(), AppColors::text, alignment(price, d));
    drawText(p, l.cells[stock], l.stockText, stockFont(), stockColour(product), alignment(stock, d));

    const QColor badgeColour = product.isActive() ? AppColors::success : AppColors::textSecondary;
    p->setPen(Qt::NoPen);
    p->setBrush(product.isActive() ? AppColors::withAlpha(AppColors::success, 0.12) : AppColors::hover);
    // A radius of half the height gives fully rounded ends.
    p->drawRoundedRect(l.badge, l.badge.height() / 2.0, l.badge.height() / 2.0);
    // A badge at full size is 20 wider than its text, so taking off 8 cuts nothing; only a badge
    // narrowed by its cell gets an ellipsis.
    drawText(p, l.badge, elided(badgeFont(), l.badgeText, l.badge.width() - 8), badgeFont(), badgeColour,
             Qt::AlignHCenter);

    const int glyph = 20;
    const auto drawButton = [&](const QRect& r, MaterialIcon icon, const QColor& colour) {
        p->drawPixmap(QRect(r.center() - QPoint(glyph / 2, glyph / 2), QSize(glyph, glyph)),
                      materialPixmap(icon, colour, glyph));
    };
    drawButton(l.edit, MaterialIcon::edit, AppColors::textSecondary);
    drawButton(l.remove, MaterialIcon::deleteOutline, AppColors::danger);
    p->restore();
}

// Only the height counts: the list stretches rows to its own width. One height for all rows is
// what lets the table use uniform item sizes.
QSize ProductRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const { return {0, kRowHeight}; }

// Acts on the release of the left button. Returning false elsewhere leaves the event to the view,
// and no editor is ever opened here.
bool ProductRowDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) {
    if (event->type() != QEvent::MouseButtonRelease) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    const ProductModel& product = RecordListModel<ProductModel>::recordAt(index);
    switch (actionAt(option, product, mouse->position().toPoint())) {
    case Action::edit: emit editRequested(product); return true;
    case Action::remove: emit deleteRequested(product); return true;
    case Action::none: return false;
    }
    return false;
}

bool ProductRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) {
    if (event->type() != QEvent::ToolTip) return QStyledItemDelegate::helpEvent(event, view, option, index);
    const ProductModel& product = RecordListModel<ProductModel>::recordAt(index);
    switch (actionAt(option, product, event->pos())) {
    case Action::edit: QToolTip::showText(event->globalPos(), i18n::tr("common_edit"), view); return true;
    case Action::remove: QToolTip::showText(event->globalPos(), i18n::tr("common_delete"), view); return true;
    // Hides a tip left over from a button when the pointer moves to the rest of the row.
    case Action::none: QToolTip::hideText(); return true;
    }
    return false;
}
