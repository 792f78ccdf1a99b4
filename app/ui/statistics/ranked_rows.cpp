/*
 * Paints one row of a list by narrowing the free space from both ends: the rank and the lead take
 * theirs from the left, the amount and then the chip from the right, and the texts get what
 * remains between x and end. All of it is reckoned left to right and mirrored only when drawn, so
 * the same sums serve both directions. The row's contents come from the model at each paint; the
 * delegate itself holds nothing but whether ranks are shown.
 */
#include "app/ui/statistics/ranked_rows.h"

#include "app/core/utils/bidi_text.h"
#include "app/ui/clients/client_figures.h"
#include "app/ui/kit/material_icon.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"

#include <QPainter>
#include <QStyle>
#include <algorithm>

namespace {

constexpr int kRowHeight = 56;
constexpr int kAvatar = 34;
constexpr int kGap = 12;
constexpr int kBarHeight = 4;
constexpr int kBarRoom = 14;  // under the line of texts

// The cast is unchecked: a view using this delegate must have a RankedRowModel as its own model,
// not a proxy over one.
const RankedRow& rowAt(const QModelIndex& index) {
    return static_cast<const RankedRowModel*>(index.model())->at(index.row());
}

}  // namespace

RankedRowDelegate::RankedRowDelegate(bool ranked, QObject* parent) : QStyledItemDelegate(parent), m_ranked(ranked) {}

QSize RankedRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const { return {200, kRowHeight}; }

void RankedRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const RankedRow& row = rowAt(index);
    const Qt::LayoutDirection direction = option.direction;
    // The last line of pixels stays out of the cell for the separator, which is drawn at
    // cell.bottom() + 1.
    const QRect cell = option.rect.adjusted(0, 0, 0, -1);
    // Laid out from the left in the cell's own coordinates, then mirrored for right-to-left.
    const auto place = [&](const QRect& r) { return QStyle::visualRect(direction, cell, r); };
    // visualAlignment answers with an absolute side, so drawText does not flip it a second time
    // when the text itself runs right to left.
    const auto leading = [&](Qt::Alignment vertical) {
        return QStyle::visualAlignment(direction, Qt::AlignLeft) | vertical;
    };
    const auto trailing = [&](Qt::Alignment vertical) {
        return QStyle::visualAlignment(direction, Qt::AlignRight) | vertical;
    };

    // The view uses one painter for many rows; save and restore keep this row's pen, brush and
    // font out of the next.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The last row has no separator.
    if (index.row() + 1 < index.model()->rowCount())
        painter->fillRect(QRect(cell.left(), cell.bottom() + 1, cell.width(), 1), AppColors::border);
    // The line of texts, chip and amount; a bar takes the bottom of the row under it.
    const bool withBar = row.bar && !m_ranked;
    // At the hinted height a row with a bar has a cell of 56 - 1 = 55 and a line of 55 - 14 = 41,
    // and everything centred on middle moves up with it.
    const QRect line(cell.left(), cell.top(), cell.width(), withBar ? cell.height() - kBarRoom : cell.height());
    const int middle = line.center().y();
    int x = cell.left();
    if (m_ranked) {
        const QFont rankFont = AppFonts::text(13, QFont::DemiBold);
        painter->setFont(rankFont);
        painter->setPen(AppColors::textMuted);
        // Measured from a sample of two digits, not from the row's own number, so that rows 1 and
        // 10 begin their titles at the same x.
        const QRect rank(x, line.top(), QFontMetrics(rankFont).horizontalAdvance(QStringLiteral("00.")) + 4, line.height());
        painter->drawText(place(rank), leading(Qt::AlignVCenter), QString::number(index.row() + 1) + u'.');
        x = rank.right() + 1 + 6;
    }
    if (row.lead == RankedRow::Lead::avatar) {
        // The circle is mirrored already and serves both the disc and the initial; x moves on in
        // unmirrored coordinates.
        const QRect circle = place(QRect(x, middle - kAvatar / 2, kAvatar, kAvatar));
        painter->setPen(Qt::NoPen);
        painter->setBrush(AppColors::brandPale);
        painter->drawEllipse(circle);
        painter->setPen(AppColors::brandInk);
        painter->setFont(AppFonts::text(14, QFont::Bold));
        painter->drawText(circle, Qt::AlignCenter, client_figures::initial(row.title));
        x += kAvatar + kGap;
    } else if (row.lead == RankedRow::Lead::newMark) {
        const int size = 24;
        painter->drawPixmap(place(QRect(x, middle - size / 2, size, size)),
                            materialPixmap(MaterialIcon::fiberNew, AppColors::success, size));
        x += size + kGap;
    }

    // The trailing end: the amount, then the chip before it.
    int end = cell.right();
    if (!row.amount.isEmpty()) {
        const QFont amountFont = AppFonts::text(14, QFont::DemiBold);
        const int width = QFontMetrics(amountFont).horizontalAdvance(row.amount) + 2;
        painter->setFont(amountFont);
        painter->setPen(AppColors::textStrong);
        // end is the last usable pixel, hence the + 1: with end 299 and width 60 the amount covers
        // 240 to 299, and the next end is 240 - 12 = 228.
        const QRect amount(end - width + 1, line.top(), width, line.height());
        // Read as the figure cards show it ("2400 MAD") in a right-to-left window too.
        painter->drawText(place(amount), trailing(Qt::AlignVCenter), bidi::isolateLtr(row.amount));
        end = amount.left() - kGap;
    }
    if (!row.chip.isEmpty()) {
        const QFont chipFont = AppFonts::text(12, QFont::DemiBold);
        const int width = QFontMetrics(chipFont).horizontalAdvance(row.chip) + 16;
        const QRect chip = place(QRect(end - width + 1, middle - 11, width, 22));
        painter->setPen(Qt::NoPen);
        painter->setBrush(AppColors::withAlpha(row.chipColour, 0.12));
        painter->drawRoundedRect(chip, 11, 11);
        painter->setPen(row.chipColour);
        painter->setFont(chipFont);
        painter->drawText(chip, Qt::AlignCenter, row.chip);  // centred: its direction does not move it
        end -= width + kGap;
    }

    // The texts between them: the title with the detail beside it, the subtitle under it.
    const QFont titleFont = AppFonts::text(14, QFont::DemiBold);
    const QFont smallFont = AppFonts::text(12);
    const QFontMetrics titleMetrics(titleFont), smallMetrics(smallFont);
    // On a narrow row the parts at both ends can meet; the width then stops at 0 instead of
    // turning negative.
    const int textWidth = std::max(0, end - x);
    const int blockHeight = titleMetrics.height() + (row.subtitle.isEmpty() ? 0 : 2 + smallMetrics.height());
    const int titleTop = middle - blockHeight / 2;
    const int detailWidth = row.detail.isEmpty() ? 0 : smallMetrics.horizontalAdvance(row.detail) + 8;
    // The detail keeps its full width and the title gives way: with 200 for the texts and 50 for
    // the detail, a title needing 182 is cut to 150, while one needing 92 keeps 92 and the detail
    // follows it directly.
    const int titleWidth = std::min(titleMetrics.horizontalAdvance(row.title) + 2, std::max(0, textWidth - detailWidth));
    painter->setFont(titleFont);
    painter->setPen(AppColors::text);
    const QRect title(x, titleTop, titleWidth, titleMetrics.height());
    painter->drawText(place(title), leading(Qt::AlignVCenter),
                      titleMetrics.elidedText(row.title, Qt::ElideRight, titleWidth));
    painter->setFont(smallFont);
    painter->setPen(AppColors::textSecondary);
    if (detailWidth > 0)
        painter->drawText(place(QRect(title.right() + 9, titleTop, detailWidth, titleMetrics.height())),
                          leading(Qt::AlignVCenter), row.detail);
    if (!row.subtitle.isEmpty())
        painter->drawText(place(QRect(x, title.bottom() + 3, textWidth, smallMetrics.height())), leading(Qt::AlignVCenter),
                          smallMetrics.elidedText(row.subtitle, Qt::ElideRight, textWidth));
    if (withBar) {
        // The bar starts under the texts, not under the avatar.
        const QRect track(x, line.bottom() + 2, std::max(0, cell.right() - x), kBarHeight);
        painter->setPen(Qt::NoPen);
        painter->setBrush(AppColors::withAlpha(row.barColour, 0.15));
        painter->drawRoundedRect(place(track), 2, 2);
        // Rounded to the nearest pixel: 0.336 of a 200 wide track is 67.2 and fills 67. A share
        // that rounds to 0 leaves the pale track alone.
        const int filled = int(track.width() * *row.bar + 0.5);
        if (filled > 0) {
            painter->setBrush(row.barColour);
            painter->drawRoundedRect(place(QRect(track.left(), track.top(), filled, kBarHeight)), 2, 2);
        }
    }
    painter->restore();
}
