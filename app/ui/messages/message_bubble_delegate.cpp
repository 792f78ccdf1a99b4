/*
 * Measures, paints and hit-tests chat messages from one source: the state given by the chat's
 * callback and the BubbleLayout computed from it. Sizing keeps only the resulting height, while
 * painting and hit-testing compute the layout again, so the buttons answer exactly where they are
 * drawn. Layout rects are relative to the row's top left corner; paint shifts the painter there
 * and actionAt shifts the mouse position instead. Pictures come from MessageImages, which starts a
 * load when painting first asks for one and causes a repaint when it ends.
 */
#include "app/ui/messages/message_bubble_delegate.h"

#include "app/ui/kit/material_icon.h"
#include "app/ui/kit/record_list_model.h"
#include "app/ui/messages/message_images.h"
#include "app/ui/messages/painted_text.h"
#include "app/ui/theme/app_colors.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr QColor kApprovedFill{0xDC, 0xFC, 0xE7};
constexpr QColor kApprovedInk{0x15, 0x80, 0x3D};
constexpr QColor kRefusedFill{0xFE, 0xE2, 0xE2};
constexpr QColor kRefusedInk{0xB9, 0x1C, 0x1C};
constexpr QColor kImageFill{0xEE, 0xF1, 0xF4};
constexpr int kIcon = 16;
constexpr int kIconGap = 6;

const MessageModel& messageAt(const QModelIndex& index) { return RecordListModel<MessageModel>::recordAt(index); }

// An icon and a text side by side, from the start of rect in the painter's direction.
void iconAndText(QPainter& p, const QRect& rect, MaterialIcon icon, const QString& text, const QFont& font,
                 const QColor& colour, Qt::LayoutDirection direction) {
    const bool rtl = direction == Qt::RightToLeft;
    const QRect iconRect(rtl ? rect.right() - kIcon + 1 : rect.left(), rect.top() + (rect.height() - kIcon) / 2, kIcon,
                         kIcon);
    p.drawPixmap(iconRect, materialPixmap(icon, colour, kIcon));
    // The text gets what the icon and the gap leave: in a left-to-right rect starting at 0 the
    // icon covers 0 to 15 and the text starts at 22. A longer text is elided to that width.
    QRect textRect = rect;
    if (rtl) textRect.setRight(iconRect.left() - kIconGap);
    else textRect.setLeft(iconRect.right() + 1 + kIconGap);
    p.setFont(font);
    p.setPen(colour);
    const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, textRect.width());
    painted_text::drawLine(p, textRect, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft), shown);
}

}  // namespace

MessageBubbleDelegate::MessageBubbleDelegate(QAbstractItemView* view, StateOf stateOf, IsBusy isBusy)
    : QStyledItemDelegate(view),
      m_view(view),
      m_stateOf(std::move(stateOf)),
      m_isBusy(std::move(isBusy)),
      m_images(new MessageImages(BubbleLayout::kImageBox, this)) {
    // A cached picture can arrive while paint is still asking for its state. update() only
    // schedules a repaint, whereas repaint() would enter painting again from inside it. The kept
    // heights are left as they are.
    connect(m_images, &MessageImages::arrived, this, [this] { m_view->viewport()->update(); });
}

// The floor of 200 keeps the layout from being computed for a tiny or not yet sized viewport: a
// width of 80 is laid out as 200. Sizing, painting and hit-testing share this value, so they agree
// on it.
int MessageBubbleDelegate::rowWidth() const { return std::max(200, m_view->viewport()->width()); }

BubbleLayout MessageBubbleDelegate::layoutOf(const MessageModel& message, const BubbleState& state) const {
    return BubbleLayout::of(message, state, rowWidth(), m_view->layoutDirection());
}

QSize MessageBubbleDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    const MessageModel& message = messageAt(index);
    const BubbleState state = m_stateOf(message);
    const int width = rowWidth();
    auto found = m_heights.constFind(message.id());
    // The kept height counts only while width, state and message all equal those it was measured
    // with. Any difference falls through to a new measurement, which replaces the entry under the
    // same id.
    if (found != m_heights.cend() && found->width == width && found->state == state && found->message == message)
        return {width, found->height};
    const int height = layoutOf(message, state).height;
    m_heights.insert(message.id(), Measured{width, message, state, height});
    return {width, height};
}

// Drops the kept height only; the view is not told here to lay out its rows again.
void MessageBubbleDelegate::forget(const QString& messageId) { m_heights.remove(messageId); }

// A change of language need not alter the width, state or message that sizeHint compares, so old
// heights could still match if they were not cleared.
void MessageBubbleDelegate::forgetAll() { m_heights.clear(); }

BubbleAction MessageBubbleDelegate::actionAt(const QModelIndex& index, const QPoint& pos) const {
    // Must come first, since the record is read through the index right after.
    if (!index.isValid()) return BubbleAction::none;
    const MessageModel& message = messageAt(index);
    const BubbleState state = m_stateOf(message);
    // While a decision is being written the buttons are still drawn, but give no action, so a
    // second click cannot ask for another one.
    if (!state.showsActions || m_isBusy(message.id())) return BubbleAction::none;
    const BubbleLayout l = layoutOf(message, state);
    // Brings pos from the viewport to the row: with the row's top at 300, a click at y 340 is
    // tested at y 40.
    const QPoint inRow = pos - m_view->visualRect(index).topLeft();
    if (l.accept.contains(inRow)) return BubbleAction::accept;
    if (l.refuse.contains(inRow)) return BubbleAction::refuse;
    return BubbleAction::none;
}

void MessageBubbleDelegate::setHovered(const QString& messageId, BubbleAction action) {
    // Repeated calls with the same button, as during a mouse move within it, cost no repaint.
    if (messageId == m_hoveredId && action == m_hoveredAction) return;
    m_hoveredId = messageId;
    m_hoveredAction = action;
    m_view->viewport()->update();
}

void MessageBubbleDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const MessageModel& message = messageAt(index);
    const BubbleState state = m_stateOf(message);
    const BubbleLayout l = layoutOf(message, state);
    QPainter& p = *painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // From here the layout's rects can be drawn as they are. The restore at the end takes the
    // shift back before the view paints its next row.
    p.translate(option.rect.topLeft());
    if (state.kind == BubbleState::Kind::automatic) paintCard(p, option.rect, message, l);
    else paintBubble(p, option.rect, message, state, l);
    p.restore();
}

void MessageBubbleDelegate::paintCard(QPainter& p, const QRect&, const MessageModel& m, const BubbleLayout& l) const {
    p.setPen(QPen(AppColors::brand, 1));
    p.setBrush(AppColors::brandTint);
    // The half pixel inset keeps the 1 pixel outline, which is centred on its path, inside the
    // bubble's rect.
    p.drawRoundedRect(QRectF(l.bubble).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    iconAndText(p, l.label, MaterialIcon::smartToy, BubbleLayout::autoReplyText(), BubbleLayout::labelFont(),
                AppColors::brand, m_view->layoutDirection());
    painted_text::drawWrapped(p, l.text, m.text(), BubbleLayout::textFont(), AppColors::textStrong, Qt::AlignHCenter);
    p.setFont(BubbleLayout::timeFont());
    p.setPen(AppColors::textMuted);
    painted_text::drawLine(p, l.time, Qt::AlignHCenter | Qt::AlignVCenter, BubbleLayout::timeText(m));
}

void MessageBubbleDelegate::paintBubble(QPainter& p, const QRect&, const MessageModel& m, const BubbleState& s,
                                        const BubbleLayout& l) const {
    const bool own = s.kind == BubbleState::Kind::own;
    const Qt::LayoutDirection direction = m_view->layoutDirection();
    if (own) {
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::brand);
    } else {
        p.setPen(QPen(AppColors::border, 1));
        p.setBrush(AppColors::card);
    }
    p.drawRoundedRect(QRectF(l.bubble).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);

    // An empty rect in the layout means that the part is absent. The layout must leave the image
    // rect empty for a message without a picture, because imageUrl() is dereferenced here with no
    // further check.
    if (!l.image.isEmpty()) paintImage(p, l.image, *m.imageUrl());
    if (!l.chip.isEmpty()) {
        p.setPen(Qt::NoPen);
        p.setBrush(own ? AppColors::withAlpha(Qt::white, 0.22) : AppColors::brandPale);
        p.drawRoundedRect(QRectF(l.chip), l.chip.height() / 2.0, l.chip.height() / 2.0);
        iconAndText(p, l.chip.adjusted(10, 0, -10, 0), MaterialIcon::brush, BubbleLayout::requestText(),
                    BubbleLayout::labelFont(), own ? QColor(Qt::white) : AppColors::brandInk, direction);
    }
    if (!l.decision.isEmpty()) paintDecision(p, l.decision, s);
    const QColor ink = own ? QColor(Qt::white) : AppColors::textStrong;
    painted_text::drawWrapped(p, l.text, m.text(), BubbleLayout::textFont(), ink, l.textAlignment);
    p.setFont(BubbleLayout::timeFont());
    p.setPen(own ? AppColors::withAlpha(Qt::white, 0.75) : AppColors::textMuted);
    painted_text::drawLine(p, l.time, Qt::AlignVCenter | l.textAlignment, BubbleLayout::timeText(m));
    if (!l.accept.isEmpty()) paintButtons(p, l.accept, l.refuse, m.id());
}

void MessageBubbleDelegate::paintImage(QPainter& p, const QRect& box, const QString& address) const {
    QPainterPath clip;
    clip.addRoundedRect(QRectF(box), 10, 10);
    p.save();
    p.setClipPath(clip);
    p.fillRect(box, kImageFill);
    // Asking for the state is also what starts the load, including a new one for a picture pushed
    // out of the cache. Until it arrives only the plain fill shows.
    switch (m_images->state(address)) {
    case MessageImages::State::loaded: {
        const QImage image = m_images->image(address);
        // Dividing by the pixel ratio gives the size in logical pixels. At ratio 2 an image of 480
        // by 320 counts as 240 by 160; in a box of 240 by 180 it is centred with 10 pixels of fill
        // above and below.
        const QSizeF shown = (QSizeF(image.size()) / image.devicePixelRatio()).scaled(QSizeF(box.size()), Qt::KeepAspectRatio);
        const QRectF target(QPointF(box.center()) - QPointF(shown.width() / 2, shown.height() / 2), shown);
        p.drawImage(target, image);
        break;
    }
    case MessageImages::State::failed:
        p.drawPixmap(QRect(box.center() - QPoint(16, 16), QSize(32, 32)),
                     materialPixmap(MaterialIcon::brokenImage, AppColors::textMuted, 32));
        break;
    case MessageImages::State::loading:
        break;
    }
    p.restore();
}

void MessageBubbleDelegate::paintDecision(QPainter& p, const QRect& box, const BubbleState& s) const {
    const QColor ink = s.approved ? kApprovedInk : kRefusedInk;
    p.setPen(Qt::NoPen);
    p.setBrush(s.approved ? kApprovedFill : kRefusedFill);
    p.drawRoundedRect(QRectF(box), 8, 8);
    const QRect inner = box.adjusted(10, 7, -10, -7);
    // The label line is never lower than its icon, even when the font is.
    const int labelHeight = std::max(kIcon, QFontMetrics(BubbleLayout::decisionFont()).height());
    iconAndText(p, QRect(inner.left(), inner.top(), inner.width(), labelHeight),
                s.approved ? MaterialIcon::checkCircle : MaterialIcon::cancel, BubbleLayout::decisionText(s.approved),
                BubbleLayout::decisionFont(), ink, m_view->layoutDirection());
    if (s.terms.isEmpty()) return;
    p.setFont(BubbleLayout::termsFont());
    p.setPen(AppColors::textSecondary);
    // Takes the rest of the inner box under a gap of 2: with 36 pixels inside and a label of 16,
    // the terms start at 18 and are 18 high.
    const QRect terms(inner.left(), inner.top() + labelHeight + 2, inner.width(), inner.bottom() - inner.top() - labelHeight - 1);
    const Qt::Alignment side = m_view->layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    painted_text::drawLine(p, terms, Qt::AlignVCenter | side, s.terms);
}

void MessageBubbleDelegate::paintButtons(QPainter& p, const QRect& accept, const QRect& refuse,
                                         const QString& messageId) const {
    const bool busy = m_isBusy(messageId);
    p.save();
    // The opacity fades both buttons together, and the restore below ends it. A busy message also
    // ignores the hover, so its buttons do not look clickable.
    if (busy) p.setOpacity(0.5);
    const bool acceptHovered = !busy && m_hoveredId == messageId && m_hoveredAction == BubbleAction::accept;
    const bool refuseHovered = !busy && m_hoveredId == messageId && m_hoveredAction == BubbleAction::refuse;

    p.setPen(Qt::NoPen);
    p.setBrush(acceptHovered ? AppColors::success.darker(112) : AppColors::success);
    p.drawRoundedRect(QRectF(accept), 8, 8);
    const int textWidth = QFontMetrics(BubbleLayout::buttonFont()).horizontalAdvance(BubbleLayout::acceptText());
    // Icon, gap and text are centred as one block: a text of 50 makes 72, which starts 24 pixels
    // into a button of 120. The block is as wide as its content, so iconAndText has room for the
    // whole text.
    const int contentWidth = kIcon + kIconGap + textWidth;
    const QRect acceptContent(accept.left() + (accept.width() - contentWidth) / 2, accept.top(), contentWidth,
                              accept.height());
    iconAndText(p, acceptContent, MaterialIcon::check, BubbleLayout::acceptText(), BubbleLayout::buttonFont(), Qt::white,
                m_view->layoutDirection());

    p.setPen(QPen(AppColors::danger, 1.2));
    p.setBrush(refuseHovered ? AppColors::withAlpha(AppColors::danger, 0.08) : QColor(Qt::white));
    p.drawRoundedRect(QRectF(refuse).adjusted(0.6, 0.6, -0.6, -0.6), 8, 8);
    p.setFont(BubbleLayout::buttonFont());
    p.setPen(AppColors::danger);
    painted_text::drawLine(p, refuse, Qt::AlignCenter, BubbleLayout::refuseText());
    p.restore();
}
