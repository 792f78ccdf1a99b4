/*
 * Draws a conversation row from the record behind the index and the selected id given beforehand.
 * The geometry is worked out as if the list ran left to right, and each rect goes through visual()
 * before drawing, so one set of sums serves both directions. Width is settled from the end
 * inwards: the time is measured first, then the pill, and the name is elided into what remains.
 */
#include "app/ui/messages/conversation_row_delegate.h"

#include "app/core/models/conversation_model.h"
#include "app/ui/kit/record_list_model.h"
#include "app/ui/messages/initial_avatar.h"
#include "app/ui/messages/painted_text.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"

#include <QAbstractItemView>
#include <QPainter>

namespace {

constexpr int kPadX = 16;
constexpr int kAvatar = 44;
constexpr int kGap = 12;
constexpr int kBadgeHeight = 20;

// rect mirrored inside row when the list runs right to left.
QRect visual(const QRect& row, const QRect& rect, Qt::LayoutDirection direction) {
    if (direction == Qt::LeftToRight) return rect;
    // QRect's right edge is inclusive, so the edges add up without a correction. In a row from 0
    // to 399 the avatar at 16 to 59 moves to 340 to 383, again 16 pixels from the edge.
    return QRect(row.left() + row.right() - rect.right(), rect.top(), rect.width(), rect.height());
}

}  // namespace

QString ConversationRowDelegate::badgeText(int unread) { return unread > 0 ? QString::number(unread) : QString(); }

QSize ConversationRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // As wide as the list, so that a row is hit across its whole width in either direction.
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    return {view ? view->viewport()->width() : option.rect.width(), kRowHeight};
}

void ConversationRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const ConversationModel& c = RecordListModel<ConversationModel>::recordAt(index);
    const QRect row = option.rect;
    const Qt::LayoutDirection dir = option.direction;
    const bool rtl = dir == Qt::RightToLeft;
    QPainter& p = *painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Selection wins over hover. setSelectedId only stores the id, so a new selection shows when
    // the rows are next painted.
    if (c.id() == m_selectedId) p.fillRect(row, AppColors::brandPale);
    else if (option.state & QStyle::State_MouseOver) p.fillRect(row, AppColors::hover);

    const QRect avatar(row.left() + kPadX, row.top() + (row.height() - kAvatar) / 2, kAvatar, kAvatar);
    initial_avatar::paint(p, QRectF(visual(row, avatar, dir)), c.clientName());

    // The time at the end, then the name and its pill, the last message under them.
    const QFont timeFont = AppFonts::text(12);
    const QString time = c.lastMessageAt().toLocalTime().toString(QStringLiteral("HH:mm"));
    const int timeWidth = QFontMetrics(timeFont).horizontalAdvance(time);
    const int textLeft = avatar.right() + 1 + kGap;
    const int textRight = row.right() - kPadX - timeWidth - kGap;
    const QRect timeRect(row.right() - kPadX - timeWidth + 1, row.top(), timeWidth, row.height() / 2 + 2);
    p.setFont(timeFont);
    p.setPen(AppColors::textMuted);
    painted_text::drawLine(p, visual(row, timeRect, dir), Qt::AlignBottom | Qt::AlignHCenter, time);

    const bool twoLines = !c.lastMessage().isEmpty();
    const QFont nameFont = AppFonts::text(14, QFont::DemiBold);
    const QFontMetrics nameMetrics(nameFont);
    const QString badge = badgeText(c.unreadByOwner());
    const QFont badgeFont = AppFonts::text(11, QFont::Bold);
    // At least as wide as high, so a single digit sits in a circle: 7 pixels of text plus 12 give
    // 19, raised to 20, while 21 pixels of text give a pill of 33.
    const int badgeWidth = badge.isEmpty() ? 0 : std::max(kBadgeHeight, QFontMetrics(badgeFont).horizontalAdvance(badge) + 12);
    // In a row from 0 to 399 with a time 30 pixels wide, the text runs from 72 to 341: 269 pixels,
    // or 241 beside a 20 pixel pill and its gap of 8. A very narrow list gives 0, not a negative
    // width.
    const int nameRoom = std::max(0, textRight - textLeft - (badgeWidth ? badgeWidth + 8 : 0));
    const QString name = nameMetrics.elidedText(c.clientName(), Qt::ElideRight, nameRoom);
    // Measured after eliding, so that the pill follows the visible text and not the end of the
    // free room.
    const int nameWidth = nameMetrics.horizontalAdvance(name);
    const int nameTop = twoLines ? row.top() + row.height() / 2 - nameMetrics.height() - 1
                                 : row.top() + (row.height() - nameMetrics.height()) / 2;
    const QRect nameRect(textLeft, nameTop, nameWidth, nameMetrics.height());
    p.setFont(nameFont);
    p.setPen(AppColors::textStrong);
    painted_text::drawLine(p, visual(row, nameRect, dir), Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft), name);

    if (!badge.isEmpty()) {
        const QRect pill(nameRect.right() + 1 + 8, nameRect.center().y() - kBadgeHeight / 2, badgeWidth, kBadgeHeight);
        const QRect shown = visual(row, pill, dir);
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::success);
        p.drawRoundedRect(QRectF(shown), kBadgeHeight / 2.0, kBadgeHeight / 2.0);
        p.setFont(badgeFont);
        p.setPen(Qt::white);
        p.drawText(shown, Qt::AlignCenter, badge);
    }

    if (twoLines) {
        const QFont lastFont = AppFonts::text(13);
        const QFontMetrics lastMetrics(lastFont);
        // Line breaks of the message would stop the line; it reads as one.
        QString last = c.lastMessage();
        last.replace(u'\n', u' ');
        // The time keeps to the top 36 pixels of a 68 pixel row and this line starts at 37, so it
        // may run beneath the time up to the padding.
        const int room = std::max(0, row.right() - kPadX - textLeft);
        const QRect lastRect(textLeft, row.top() + row.height() / 2 + 3, room, lastMetrics.height());
        p.setFont(lastFont);
        p.setPen(AppColors::textSecondary);
        painted_text::drawLine(p, visual(row, lastRect, dir), Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft),
                               lastMetrics.elidedText(last, Qt::ElideRight, room));
    }
    p.restore();
}
