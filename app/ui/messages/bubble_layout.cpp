/*
 * Measures the parts of a message in their own fonts and turns them into the rectangles of its
 * row. BubbleLayout::of hands an automatic reply to automaticCard and builds any other message as
 * a bubble in two passes: sizes first, because the widest part sets the bubble's width, then
 * positions from top to bottom. Both paths work in left-to-right coordinates and are mirrored as
 * their last step when the window runs right to left. Nothing is kept between calls except the
 * fonts.
 */
#include "app/ui/messages/bubble_layout.h"

#include "app/core/services/translate.h"
#include "app/ui/messages/painted_text.h"
#include "app/ui/theme/app_fonts.h"

#include <QFontMetrics>
#include <QList>
#include <algorithm>

namespace {

constexpr int kSideMargin = 16;  // between the list's edges and the bubbles
constexpr int kRowGap = 4;       // above and below each bubble
constexpr int kBubblePadX = 14;
constexpr int kBubblePadY = 10;
constexpr int kCardPad = 14;
constexpr int kPartGap = 8;
constexpr int kIcon = 16;
constexpr int kIconGap = 6;
constexpr int kChipHeight = 24;
constexpr int kChipPadX = 10;
constexpr int kDecisionPadX = 10;
constexpr int kDecisionPadY = 7;
constexpr int kButtonHeight = 32;
constexpr int kButtonPadX = 14;
constexpr int kButtonGap = 8;

// The width a one-line text needs; the advance is rounded, so a text given exactly that width
// could come out elided.
int textWidth(const QFont& font, const QString& text) { return QFontMetrics(font).horizontalAdvance(text) + 2; }
int lineHeight(const QFont& font) { return QFontMetrics(font).height(); }

// Mirrors a rectangle of a row of width rowWidth, for a right-to-left window.
QRect mirrored(const QRect& r, int rowWidth) {
    // An absent part goes back unchanged, so it keeps its default empty rectangle.
    if (r.isEmpty()) return r;
    // In a row 600 wide, a part at x 16 and 200 wide moves to 600 - 16 - 200 = 384: its margin of
    // 16 is now on the right.
    return QRect(rowWidth - r.x() - r.width(), r.y(), r.width(), r.height());
}

// A rectangle added to BubbleLayout must be listed here too, or it stays on its left-to-right
// side. The height and the text alignment are not touched.
void mirror(BubbleLayout& l, int rowWidth) {
    for (QRect* r : {&l.bubble, &l.label, &l.image, &l.chip, &l.decision, &l.text, &l.time, &l.accept, &l.refuse})
        *r = mirrored(*r, rowWidth);
}

BubbleLayout automaticCard(const MessageModel& message, int rowWidth) {
    BubbleLayout l;
    // A row of 800 gives the cap of 500, one of 400 gives 400 - 32 = 368, and one of 100 gives the
    // floor of 120, wider than the row itself.
    const int width = std::min(BubbleLayout::kCardMaxWidth, std::max(120, rowWidth - 2 * kSideMargin));
    const int inner = width - 2 * kCardPad;
    const int left = (rowWidth - width) / 2;
    int y = kRowGap + kCardPad;
    // The icon and the text are centred as one group, so the label's rectangle covers both.
    const int labelWidth = std::min(inner, kIcon + kIconGap + textWidth(BubbleLayout::labelFont(), BubbleLayout::autoReplyText()));
    const int labelHeight = std::max(kIcon, lineHeight(BubbleLayout::labelFont()));
    l.label = QRect(left + (width - labelWidth) / 2, y, labelWidth, labelHeight);
    y += labelHeight + kIconGap;
    const QSize text = painted_text::measureWrapped(message.text(), BubbleLayout::textFont(), inner);
    // Without text, y does not advance and the time moves up under the label.
    if (!text.isEmpty()) {
        l.text = QRect(left + kCardPad, y, inner, text.height());
        y += text.height() + 4;
    }
    l.time = QRect(left + kCardPad, y, inner, lineHeight(BubbleLayout::timeFont()));
    y += l.time.height() + kCardPad;
    // Set last, because its height is only known once y has passed all the parts. y counts from
    // the row's top, hence the subtraction.
    l.bubble = QRect(left, kRowGap, width, y - kRowGap);
    // QRect::bottom() is the last row of pixels inside, so 1 is added: a card at y 4 and 100 high
    // has its bottom at 103, and the row is 103 + 1 + 4 = 108 high.
    l.height = l.bubble.bottom() + 1 + kRowGap;
    l.textAlignment = Qt::AlignHCenter;
    return l;
}

}  // namespace

// Each font is made once: every row measured asks for them.
QFont BubbleLayout::textFont() {
    static const QFont font = AppFonts::text(14);
    return font;
}
QFont BubbleLayout::timeFont() {
    static const QFont font = AppFonts::text(11);
    return font;
}
QFont BubbleLayout::labelFont() {
    static const QFont font = AppFonts::text(12, QFont::DemiBold);
    return font;
}
QFont BubbleLayout::decisionFont() {
    static const QFont font = AppFonts::text(13, QFont::DemiBold);
    return font;
}
QFont BubbleLayout::termsFont() {
    static const QFont font = AppFonts::text(12);
    return font;
}
QFont BubbleLayout::buttonFont() {
    static const QFont font = AppFonts::text(13, QFont::DemiBold);
    return font;
}

// Unlike the fonts, texts are looked up at each call, so a layout made after a change of language
// measures the new words.
QString BubbleLayout::autoReplyText() { return i18n::tr("messages_auto_reply"); }
QString BubbleLayout::requestText() { return i18n::tr("messages_custom_request"); }
QString BubbleLayout::decisionText(bool approved) {
    return i18n::tr(approved ? i18n::key("messages_accepted") : i18n::key("messages_refused"));
}
QString BubbleLayout::acceptText() { return i18n::tr("messages_accept"); }
QString BubbleLayout::refuseText() { return i18n::tr("messages_refuse"); }
QString BubbleLayout::timeText(const MessageModel& message) {
    return message.sentAt().toLocalTime().toString(QStringLiteral("HH:mm"));
}

BubbleLayout BubbleLayout::of(const MessageModel& message, const BubbleState& state, int rowWidth,
                              Qt::LayoutDirection direction) {
    if (state.kind == BubbleState::Kind::automatic) {
        BubbleLayout card = automaticCard(message, rowWidth);
        if (direction == Qt::RightToLeft) mirror(card, rowWidth);
        return card;
    }

    BubbleLayout l;
    // The room inside the padding: 420 - 28 = 392 in a row of 800, 268 - 28 = 240 in a row of 300,
    // and never under 60.
    const int maxInner = std::max(60, std::min(kBubbleMaxWidth, rowWidth - 2 * kSideMargin) - 2 * kBubblePadX);
    const bool hasImage = message.imageUrl() && !message.imageUrl()->isEmpty();

    // Each part's own size first; the bubble is as wide as the widest.
    QList<int> widths;
    // Sized from the fixed box, not from the picture, and shrunk in proportion: with 125 of room
    // it is 125 by 188 * 125 / 250 = 94. Multiplying before dividing keeps the integer division
    // from giving zero.
    const QSize image = hasImage ? QSize(std::min(kImageBox.width(), maxInner),
                                         kImageBox.height() * std::min(kImageBox.width(), maxInner) / kImageBox.width())
                                 : QSize();
    // A default QSize has a width of -1, which cannot win the maximum below because the time's
    // width is always positive.
    widths << image.width();
    const QSize chip = state.isRequest
                           ? QSize(std::min(maxInner, 2 * kChipPadX + kIcon + kIconGap + textWidth(labelFont(), requestText())),
                                   kChipHeight)
                           : QSize();
    widths << chip.width();
    QSize decision;
    if (state.showsDecision) {
        const int label = kIcon + kIconGap + textWidth(decisionFont(), decisionText(state.approved));
        const int terms = state.terms.isEmpty() ? 0 : textWidth(termsFont(), state.terms);
        const int height = 2 * kDecisionPadY + std::max(kIcon, lineHeight(decisionFont())) +
                           (state.terms.isEmpty() ? 0 : 2 + lineHeight(termsFont()));
        decision = QSize(std::min(maxInner, 2 * kDecisionPadX + std::max(label, terms)), height);
    }
    widths << decision.width();
    // Wrapped at the widest room allowed; its measured width then enters the maximum, so a short
    // text gives a narrow bubble.
    const QSize text = painted_text::measureWrapped(message.text(), textFont(), maxInner);
    widths << text.width();
    const QSize time(textWidth(timeFont(), timeText(message)), lineHeight(timeFont()));
    widths << time.width();
    int acceptWidth = 0;
    int refuseWidth = 0;
    if (state.showsActions) {
        acceptWidth = 2 * kButtonPadX + kIcon + kIconGap + textWidth(buttonFont(), acceptText());
        refuseWidth = 2 * kButtonPadX + textWidth(buttonFont(), refuseText());
        widths << acceptWidth + kButtonGap + refuseWidth;
    }
    const int inner = std::min(maxInner, *std::max_element(widths.begin(), widths.end()));
    const int bubbleWidth = inner + 2 * kBubblePadX;

    // Laid out left to right with the bubble on its side; each part sits on the bubble's outer side.
    const bool own = state.kind == BubbleState::Kind::own;
    // In a row of 600, a bubble 200 wide starts at 384 when own and at 16 otherwise. The direction
    // plays no part here: mirroring swaps the sides later.
    const int bubbleLeft = own ? rowWidth - kSideMargin - bubbleWidth : kSideMargin;
    const int innerLeft = bubbleLeft + kBubblePadX;
    // For an own message, a time 40 wide in an inner width of 200 is shifted by 160, against the
    // right edge; a client's stays at the left.
    auto place = [&](int width, int y, int height) {
        return QRect(own ? innerLeft + inner - width : innerLeft, y, width, height);
    };
    int y = kRowGap + kBubblePadY;
    // y and the gap advance only for a part that is present, so an absent one leaves no hole.
    auto next = [&](QRect& part, const QSize& size, int gapAfter) {
        if (size.isEmpty()) return;
        part = place(size.width(), y, size.height());
        y += size.height() + gapAfter;
    };
    next(l.image, image, kPartGap);
    next(l.chip, chip, kPartGap);
    next(l.decision, decision, kPartGap);
    next(l.text, text, 4);
    next(l.time, time, 0);
    if (state.showsActions) {
        y += 10;
        // Accept is to the left of refuse for both kinds of sender; mirroring reverses the pair.
        const int rowLeft = own ? innerLeft + inner - (acceptWidth + kButtonGap + refuseWidth) : innerLeft;
        l.accept = QRect(rowLeft, y, acceptWidth, kButtonHeight);
        l.refuse = QRect(rowLeft + acceptWidth + kButtonGap, y, refuseWidth, kButtonHeight);
        y += kButtonHeight;
    }
    y += kBubblePadY;
    l.bubble = QRect(bubbleLeft, kRowGap, bubbleWidth, y - kRowGap);
    l.height = l.bubble.bottom() + 1 + kRowGap;
    // Follows the window's direction, not the sender's side.
    l.textAlignment = direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    if (direction == Qt::RightToLeft) mirror(l, rowWidth);
    return l;
}
