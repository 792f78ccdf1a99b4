/*
 * Paints an order as a card in a list and turns a click on one of its buttons into moveRequested.
 * layout() is the centre: it works out the rectangles and shortened texts from the row's
 * rectangle, the order and the currency, and both paint() and moveAt() call it afresh, so the
 * buttons react exactly where they are drawn. sizeHint() does not use it but adds up the same
 * heights in cardHeight(), so a change to the vertical spacing has to be made in both. The
 * delegate never changes an order; it only reports the move asked for.
 */
#include "app/ui/shop/order_card_delegate.h"

#include "app/core/utils/bidi_text.h"
#include "app/core/utils/currency_helper.h"
#include "app/core/utils/money_total.h"
#include "app/ui/kit/card_frame.h"
#include "app/ui/kit/material_icon.h"
#include "app/ui/kit/painted_text.h"
#include "app/ui/kit/record_list_model.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QtMath>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace {

constexpr int kPadding = 18;
// Every order line has this fixed height and is elided rather than wrapped, which lets
// cardHeight() work from the number of lines alone.
constexpr int kLineHeight = 24;
constexpr int kButtonHeight = 34;
constexpr int kButtonGap = 8;
constexpr int kIcon = 16;
// Between a line's quantity and its name: a space's room that no direction can swallow.
constexpr int kQuantityGap = 6;

constexpr QColor kAmber{0xD9, 0x77, 0x06};

QFont clientFont() { return AppFonts::text(15, QFont::Bold); }
QFont smallFont() { return AppFonts::text(12); }
QFont lineFont(bool strong = false) { return AppFonts::text(13, strong ? QFont::Bold : QFont::Normal); }
QFont badgeFont() { return AppFonts::text(12, QFont::DemiBold); }
QFont totalFont() { return AppFonts::text(14, QFont::DemiBold); }
QFont buttonFont() { return AppFonts::text(13, QFont::DemiBold); }

int heightOf(const QFont& font) { return QFontMetrics(font).height(); }
// The room a text takes, rounded up: a width rounded down cuts the text's last letters when it is
// elided to fit ("Total: 555 M…").
int widthOf(const QFont& font, const QString& text) { return qCeil(QFontMetricsF(font).horizontalAdvance(text)); }
// A card's height for its count of lines, the gap under it included.
int cardHeight(qsizetype lines) {
    // Follows layout() from top to bottom: padding, client, phone, order lines, divider, delivery
    // row, buttons, padding and the gap. Three order lines add 72. If the two drift apart, the
    // buttons overlap the card's edge or leave a hole above it.
    return kPadding + heightOf(clientFont()) + 2 + heightOf(smallFont()) + 10 + int(lines) * kLineHeight + 8 + 1 +
           10 + std::max(kIcon, heightOf(lineFont())) + 12 + kButtonHeight + kPadding + OrderCardDelegate::kGap;
}

// layout() asks this to widen the button and paint() to draw the icon, so the two agree on which
// buttons have one.
bool holdsIcon(const OrderMove& move) { return move.kind == OrderMove::Kind::giveBack; }

}  // namespace

OrderCardDelegate::OrderCardDelegate(QObject* parent)
    : QStyledItemDelegate(parent), m_currency(CurrencyHelper::defaultCurrency) {}

// Only stores the code; amounts change when the card is next painted, and nothing here asks for
// that.
void OrderCardDelegate::setCurrency(const QString& currency) { m_currency = currency; }

// Everything is first placed as for a left-to-right language and mirrored in one go at the end, so
// the sums in between need no second case.
OrderCardDelegate::Layout OrderCardDelegate::layout(const QStyleOptionViewItem& option, const OrderModel& o) const {
    Layout l;
    // The gap belongs to the row but not to the card, so it stays blank between two cards.
    l.card = option.rect.adjusted(0, 0, 0, -kGap);
    const QRect content = l.card.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    const int left = content.left();
    // One past the last column, because QRect::right() is the last column itself. With content
    // from 18 to 117 this is 118, and a badge 30 wide starts at 88 and ends at 117.
    const int right = content.right() + 1;

    // The client and the status badge.
    l.badgeText = orderStatusLabel(o.status());
    // Leaves 10 on each side of the text and 4 above and below it.
    const QSize badge(widthOf(badgeFont(), l.badgeText) + 20, heightOf(badgeFont()) + 8);
    l.badge = QRect(QPoint(right - badge.width(), content.top()), badge);
    const int textWidth = l.badge.left() - 12 - left;
    l.client = QRect(left, content.top(), textWidth, heightOf(clientFont()));
    l.clientText = elided(clientFont(), o.clientName(), textWidth);
    // bottom() is the last row of the client's name, so adding 3 leaves the gap of 2 that
    // cardHeight() counts.
    l.phone = QRect(left, l.client.bottom() + 3, textWidth, heightOf(smallFont()));
    l.phoneText = elided(smallFont(), o.clientPhone(), textWidth);

    // The lines: "2x" in bold, the product, the amount at the end.
    int y = l.phone.bottom() + 1 + 10;
    for (const OrderItem& item : o.items()) {
        Line line;
        line.quantityText = bidi::isolateLtr(QStringLiteral("%1x").arg(item.quantity()));
        line.amountText = CurrencyHelper::format(MoneyTotal::times(item.price(), item.quantity()), m_currency);
        // Measured in bold because paint() draws it in bold; measuring in another font would cut
        // the text or shift the name.
        const int quantityWidth = widthOf(lineFont(true), line.quantityText);
        const int amountWidth = widthOf(lineFont(), line.amountText);
        line.quantity = QRect(left, y, quantityWidth, kLineHeight);
        line.amount = QRect(right - amountWidth, y, amountWidth, kLineHeight);
        const int nameLeft = line.quantity.right() + 1 + kQuantityGap;
        // The name gets what the quantity and amount leave. The floor of 0 keeps the width from
        // turning negative on a narrow card with a long amount.
        line.name = QRect(nameLeft, y, std::max(0, line.amount.left() - 12 - nameLeft), kLineHeight);
        line.nameText = elided(lineFont(), item.name(), line.name.width());
        l.lines << line;
        y += kLineHeight;
    }
    y += 8;
    l.divider = QRect(left, y, right - left, 1);
    y += 1 + 10;

    // How it reaches the client, and when it was ordered (device time).
    const int rowHeight = std::max(kIcon, heightOf(lineFont()));
    l.dateText = o.createdAt().toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    const int dateWidth = widthOf(smallFont(), l.dateText);
    l.date = QRect(right - dateWidth, y, dateWidth, rowHeight);
    l.deliveryIcon = QRect(left, y + (rowHeight - kIcon) / 2, kIcon, kIcon);
    // The date keeps its full width, and the delivery text is shortened to what remains between
    // the icon and the date.
    l.delivery = QRect(l.deliveryIcon.right() + 1 + 8, y, std::max(0, l.date.left() - 16 - l.deliveryIcon.right() - 8),
                       rowHeight);
    QString delivery = o.deliveryLabel();
    // The address keeps its own order (a house number first) beside a label of either direction.
    if (o.clientAddress() && !o.clientAddress()->isEmpty())
        delivery += QStringLiteral(" · ") + bidi::isolate(*o.clientAddress());
    l.deliveryText = elided(lineFont(), delivery, l.delivery.width());
    y += rowHeight + 12;

    // The buttons at the end, in their order; the total and its fee note take what is left.
    int buttonsLeft = right;
    const QList<OrderMove> moves = offeredMoves(o);
    QList<Button> buttons;
    // Walks from the last move to the first, placing each button before the previous one, and
    // prepending restores the offered order. With the edge at 500 and widths of 100 and 120, the
    // last button starts at 380 and the first at 272, 8 apart.
    for (auto it = moves.crbegin(); it != moves.crend(); ++it) {
        const QString text = it->label(o);
        // 16 on each side of the text, plus the icon and a gap of 6 where there is one: a text 60
        // wide gives 92, or 114 with the icon.
        const int width = widthOf(buttonFont(), text) + 32 + (holdsIcon(*it) ? kIcon + 6 : 0);
        buttons.prepend(Button{QRect(buttonsLeft - width, y, width, kButtonHeight), *it, text});
        buttonsLeft -= width + kButtonGap;
    }
    l.buttons = buttons;
    // buttonsLeft already includes one gap of 8 after the last button placed, so the total stays
    // 16 clear of the buttons.
    const int room = std::max(0, buttonsLeft - 8 - left);
    l.totalText = orderTotalText(o, m_currency);
    // The total is served first and the fee note gets only the rest, so on a narrow card the note
    // is shortened before the total.
    const int totalWidth = std::min(room, widthOf(totalFont(), l.totalText));
    l.total = QRect(left, y, totalWidth, kButtonHeight);
    l.totalText = elided(totalFont(), l.totalText, totalWidth);
    l.feeNoteText = orderFeeNote(o, m_currency);
    // Without a note l.feeNote stays a null rectangle, which the mirroring below skips and paint()
    // takes as nothing to draw.
    if (!l.feeNoteText.isEmpty()) {
        const int noteWidth = std::max(0, room - totalWidth - 6);
        l.feeNote = QRect(l.total.right() + 1 + 6, y, noteWidth, kButtonHeight);
        l.feeNoteText = elided(smallFont(), l.feeNoteText, noteWidth);
    }

    // Mirrors the rectangles within the card for right-to-left and leaves them alone otherwise. In
    // a card from 0 to 399, a badge at 300 to 381 moves to 18 to 99. A rectangle added to the
    // layout must be added here too.
    const Qt::LayoutDirection direction = option.direction;
    for (QRect* r : {&l.client, &l.phone, &l.badge, &l.divider, &l.deliveryIcon, &l.delivery, &l.date, &l.total,
                     &l.feeNote})
        if (!r->isNull()) *r = QStyle::visualRect(direction, l.card, *r);
    for (Line& line : l.lines)
        for (QRect* r : {&line.quantity, &line.name, &line.amount}) *r = QStyle::visualRect(direction, l.card, *r);
    for (Button& b : l.buttons) b.rect = QStyle::visualRect(direction, l.card, b.rect);
    return l;
}

// The point and option.rect must be in the same coordinates. A point between two buttons, or
// anywhere else on the card, gives nothing.
std::optional<OrderMove> OrderCardDelegate::moveAt(const QStyleOptionViewItem& option, const OrderModel& order,
                                                   const QPoint& point) const {
    for (const Button& b : layout(option, order).buttons)
        if (b.rect.contains(point)) return b.move;
    return std::nullopt;
}

void OrderCardDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const OrderModel& order = RecordListModel<OrderModel>::recordAt(index);
    const Layout l = layout(option, order);
    // The rectangles arrive already mirrored, but the alignment of the text inside them has to be
    // turned by hand.
    const bool rtl = option.direction == Qt::RightToLeft;
    const Qt::Alignment leading = rtl ? Qt::AlignRight : Qt::AlignLeft;
    const Qt::Alignment trailing = rtl ? Qt::AlignLeft : Qt::AlignRight;
    // The view uses this painter for its other rows too, so the pen, brush and render hint are put
    // back at the end.
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    paintCard(*p, l.card, CardStyle{.radius = 12, .border = AppColors::border});

    drawText(p, l.client, l.clientText, clientFont(), AppColors::textStrong, leading);
    drawText(p, l.phone, l.phoneText, smallFont(), AppColors::textSecondary, leading);
    const QColor status = orderStatusColor(order.status());
    p->setPen(Qt::NoPen);
    p->setBrush(AppColors::withAlpha(status, 0.1));
    p->drawRoundedRect(l.badge, 8, 8);
    drawText(p, l.badge, l.badgeText, badgeFont(), status, Qt::AlignHCenter);

    for (const Line& line : l.lines) {
        drawText(p, line.quantity, line.quantityText, lineFont(true), AppColors::textStrong, leading);
        drawText(p, line.name, line.nameText, lineFont(), AppColors::text, leading);
        drawText(p, line.amount, line.amountText, lineFont(), AppColors::text, trailing);
    }
    p->fillRect(l.divider, AppColors::border);

    const MaterialIcon deliveryIcon =
        order.deliveryMethod() == DeliveryMethod::delivery ? MaterialIcon::localShipping : MaterialIcon::store;
    p->drawPixmap(l.deliveryIcon, materialPixmap(deliveryIcon, AppColors::textSecondary, kIcon));
    drawText(p, l.delivery, l.deliveryText, lineFont(), AppColors::textSecondary, leading);
    drawText(p, l.date, l.dateText, smallFont(), AppColors::textMuted, trailing);

    drawText(p, l.total, l.totalText, totalFont(), AppColors::textStrong, leading);
    if (!l.feeNote.isNull()) drawText(p, l.feeNote, l.feeNoteText, smallFont(), AppColors::textSecondary, leading);

    for (const Button& b : l.buttons) {
        // Confirm and deliver are filled with white text; cancel and return are outlined in the
        // colour of their text. A border left transparent means no outline is drawn.
        QColor fill = Qt::transparent, border = Qt::transparent, text = Qt::white;
        switch (b.move.kind) {
        case OrderMove::Kind::cancel: border = text = AppColors::danger; break;
        case OrderMove::Kind::confirm:
        case OrderMove::Kind::deliver: fill = AppColors::success; break;
        case OrderMove::Kind::giveBack: border = text = kAmber; break;
        }
        p->setBrush(fill);
        p->setPen(border == Qt::transparent ? QPen(Qt::NoPen) : QPen(border, 1.2));
        // Drawn half a pixel inside, so the outline is not cut at the button's edge.
        p->drawRoundedRect(QRectF(b.rect).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        QRect label = b.rect;
        if (holdsIcon(b.move)) {
            // The icon and the text as one block in the middle, the icon on the leading side.
            const int textWidth = widthOf(buttonFont(), b.text);
            // For a button from 0 to 113 with a text 60 wide, the block is 82 wide and starts at
            // 15: the icon at 15, the text at 37. In right-to-left the text starts at 15 and the
            // icon at 81.
            const int blockLeft = b.rect.center().x() - (textWidth + kIcon + 6) / 2;
            const int iconLeft = rtl ? blockLeft + textWidth + 6 : blockLeft;
            p->drawPixmap(QRect(iconLeft, b.rect.center().y() - kIcon / 2, kIcon, kIcon),
                          materialPixmap(MaterialIcon::assignmentReturn, text, kIcon));
            label = QRect(rtl ? blockLeft : blockLeft + kIcon + 6, b.rect.top(), textWidth, b.rect.height());
        }
        drawText(p, label, b.text, buttonFont(), text, Qt::AlignHCenter);
    }
    p->restore();
}

// The width of 0 leaves the width to the view. An order without lines still gets the room for the
// rest of its card.
QSize OrderCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    return {0, cardHeight(RecordListModel<OrderModel>::recordAt(index).items().size())};
}

bool OrderCardDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) {
    // The cast below is valid only after this check, since other kinds of event come through here
    // as well.
    if (event->type() != QEvent::MouseButtonRelease) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    const OrderModel& order = RecordListModel<OrderModel>::recordAt(index);
    const std::optional<OrderMove> move = moveAt(option, order, mouse->position().toPoint());
    // A click beside the buttons is reported as not handled, which leaves it to the view.
    if (!move) return false;
    emit moveRequested(order, *move);
    return true;
}
