/*
 * Draws the charges as rows of fixed height and handles the delete button, which is painted rather
 * than being a widget. ChargeRowDelegate::deleteRect() is the one source of the button's place:
 * painting, the click test and the hover cursor all use it, so they agree. The delegate reads
 * currency and deleting state back from the list, whose setters therefore ask for a repaint. A
 * click on the button emits deleteClicked() and removes nothing here.
 */
#include "app/ui/finances/charge_list.h"

#include "app/core/utils/bidi_text.h"
#include "app/core/utils/currency_helper.h"
#include "app/ui/kit/material_icon.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <algorithm>

namespace {
// Sizes in pixels. The row height is what sizeHint() reports, and the rest place the badge, the
// button and the side margins.
constexpr int kRowHeight = 68;
constexpr int kBadge = 40;
constexpr int kButton = 32;
constexpr int kPadding = 16;
}  // namespace

ChargeList::ChargeList(ChargeListModel* model, QWidget* parent) : FullHeightListView(parent), m_model(model) {
    setObjectName(QStringLiteral("financesChargeList"));
    setModel(model);
    setItemDelegate(new ChargeRowDelegate(this));
    // Without tracking, move events come only while a mouse button is held, and the hand cursor
    // would not appear on hover.
    setMouseTracking(true);
}

// A repaint is enough: the currency changes the text of the rows, not their height.
void ChargeList::setCurrency(const QString& currency) {
    m_currency = currency;
    viewport()->update();
}

void ChargeList::setDeleting(bool deleting) {
    m_deleting = deleting;
    viewport()->update();
}

QRect ChargeList::deleteButtonRect(int row) const {
    return ChargeRowDelegate::deleteRect(visualRect(m_model->index(row)), layoutDirection());
}

// A left release on the button ends here and does not reach the base class. Every other release
// does, including one on a greyed button during a delete.
void ChargeList::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    if (event->button() == Qt::LeftButton && index.isValid() && !m_deleting &&
        deleteButtonRect(index.row()).contains(at)) {
        // The signal carries a reference, so a receiver that needs the charge after the call must
        // copy it.
        emit deleteClicked(m_model->at(index.row()));
        return;
    }
    FullHeightListView::mouseReleaseEvent(event);
}

void ChargeList::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    // The same test as for a click, so the hand shows just where a click would be taken.
    const bool onButton = index.isValid() && !m_deleting && deleteButtonRect(index.row()).contains(at);
    viewport()->setCursor(onButton ? Qt::PointingHandCursor : Qt::ArrowCursor);
    FullHeightListView::mouseMoveEvent(event);
}

ChargeRowDelegate::ChargeRowDelegate(ChargeList* list) : QStyledItemDelegate(list), m_list(list) {}

QSize ChargeRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const { return {300, kRowHeight}; }

// Worked out left to right, then mirrored. QRect::right() is the last pixel inside, hence the + 1.
// For a row at 0,0 of 600 by 68, x is 599 - 16 - 32 + 1 = 552 and y is 33 - 16 + 1 = 18, leaving
// 16 pixels at the end and 18 above and below. Right to left, x becomes 16.
QRect ChargeRowDelegate::deleteRect(const QRect& row, Qt::LayoutDirection direction) {
    const QRect button(row.right() - kPadding - kButton + 1, row.center().y() - kButton / 2 + 1, kButton, kButton);
    return QStyle::visualRect(direction, row, button);
}

void ChargeRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The cast holds while the view shows a ChargeListModel directly. A proxy model in between
    // would break it.
    const ChargeModel& charge = static_cast<const ChargeListModel*>(index.model())->at(index.row());
    const Qt::LayoutDirection direction = option.direction;
    const QRect row = option.rect;
    // Rectangles below are computed for left to right, and this flips them within the row when
    // needed.
    const auto place = [&](const QRect& r) { return QStyle::visualRect(direction, row, r); };
    const Qt::Alignment leading = QStyle::visualAlignment(direction, Qt::AlignLeft) | Qt::AlignVCenter;
    const Qt::Alignment trailing = QStyle::visualAlignment(direction, Qt::AlignRight) | Qt::AlignVCenter;

    // The painter is shared with the other rows, so its state is put back at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // A one-pixel line between rows: the last row gets none.
    if (index.row() + 1 < index.model()->rowCount())
        painter->fillRect(QRect(row.left() + kPadding, row.bottom(), row.width() - 2 * kPadding, 1), AppColors::border);

    const bool fixed = charge.category() == ChargeCategory::fixe;
    const QColor tint = fixed ? AppColors::info : AppColors::warning;
    const QRect badge = place(QRect(row.left() + kPadding, row.center().y() - kBadge / 2 + 1, kBadge, kBadge));
    painter->setPen(Qt::NoPen);
    painter->setBrush(AppColors::withAlpha(tint, 0.12));
    painter->drawEllipse(badge);
    const QRect glyph(badge.center() - QPoint(10, 10), QSize(20, 20));
    painter->drawPixmap(glyph, materialPixmap(fixed ? MaterialIcon::repeat : MaterialIcon::receipt, tint, 20));

    // Already mirrored by deleteRect(). Passing it through place() would move it back to the wrong
    // side.
    const QRect button = ChargeRowDelegate::deleteRect(row, direction);
    const QColor danger = m_list->isDeleting() ? AppColors::textMuted : AppColors::danger;
    painter->drawPixmap(QRect(button.center() - QPoint(10, 10), QSize(20, 20)),
                        materialPixmap(MaterialIcon::deleteOutline, danger, 20));

    const QFont amountFont = AppFonts::text(15, QFont::DemiBold);
    // "8000 MAD" in that order in a right-to-left window too.
    const QString amount = bidi::isolateLtr(CurrencyHelper::format(charge.amount(), m_list->currency()));
    // Measured with the font it is drawn in, plus two spare pixels.
    const int amountWidth = QFontMetrics(amountFont).horizontalAdvance(amount) + 2;
    // Leaves 12 pixels before the button: in a row 600 wide this is 599 - 16 - 32 - 12 = 539, and
    // the button starts at 552.
    const int amountRight = row.right() - kPadding - kButton - 12;
    painter->setFont(amountFont);
    painter->setPen(AppColors::textStrong);
    painter->drawText(place(QRect(amountRight - amountWidth + 1, row.top(), amountWidth, row.height())), trailing, amount);

    const int textLeft = row.left() + kPadding + kBadge + 14;
    // The texts get what the amount leaves. In that 600-pixel row with an amount 80 wide, textLeft
    // is 70 and the width 539 - 80 - 16 - 70 = 373. A narrow row would give a negative width, so
    // it stops at 0.
    const int textWidth = std::max(0, amountRight - amountWidth - 16 - textLeft);
    const QFont titleFont = AppFonts::text(14, QFont::DemiBold);
    const QFont subtitleFont = AppFonts::text(12);
    const QFontMetrics titleMetrics(titleFont), subtitleMetrics(subtitleFont);
    // Centres the two lines and their 2-pixel gap as one block: heights of 20 and 16 make 38, so
    // the block starts 19 above the row's centre.
    const int top = row.center().y() - (titleMetrics.height() + 2 + subtitleMetrics.height()) / 2;
    painter->setFont(titleFont);
    painter->setPen(AppColors::text);
    painter->drawText(place(QRect(textLeft, top, textWidth, titleMetrics.height())), leading,
                      titleMetrics.elidedText(charge.type(), Qt::ElideRight, textWidth));
    painter->setFont(subtitleFont);
    painter->setPen(AppColors::textSecondary);
    const QString subtitle = charge.category() + QStringLiteral(" · ") + charge.label();
    painter->drawText(place(QRect(textLeft, top + titleMetrics.height() + 2, textWidth, subtitleMetrics.height())),
                      leading, subtitleMetrics.elidedText(subtitle, Qt::ElideRight, textWidth));
    painter->restore();
}
