/*
 * Builds one tappable card for a service or a pack and reports a click or a key press through the
 * same signal. Colours and marks are fixed in the constructor from the kind and the selected flag,
 * so showing another selection takes a new card.
 */
#include "app/ui/booking/booking_cards.h"

#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/material_icon.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

CardStyle styleFor(BookingChoiceCard::Kind kind, bool selected) {
    using Kind = BookingChoiceCard::Kind;
    if (!selected) return CardStyle{.radius = 12, .fill = Qt::white, .border = AppColors::border};
    // A chosen pack stands out more than a chosen service: it replaces every other choice.
    return CardStyle{.radius = 12,
                     .fill = kind == Kind::pack ? AppColors::brandPale : AppColors::brandTint,
                     .border = kind == Kind::pack ? AppColors::brandDeep : AppColors::brand};
}

}  // namespace

BookingChoiceCard::BookingChoiceCard(Kind kind, const QString& name, const QString& details, bool selected,
                                     QWidget* parent)
    : CardFrame(styleFor(kind, selected), parent), m_selected(selected) {
    setCursor(Qt::PointingHandCursor);
    // The card is reached with the Tab key; a click does not move the focus to it.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(name);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(12);

    auto* mark = new QLabel;
    mark->setObjectName(QStringLiteral("choiceMark"));
    // A service shows a ticked or empty box, as several can be chosen. A pack keeps its emoji, and
    // its selection shows as a check at the end of the row.
    if (kind == Kind::service) {
        const QColor colour = selected ? AppColors::brand : AppColors::textMuted;
        mark->setPixmap(materialPixmap(selected ? MaterialIcon::checkBox : MaterialIcon::checkBoxOutlineBlank, colour, 22));
    } else {
        mark->setText(QStringLiteral("📦"));
        mark->setFont(AppFonts::text(20));
    }
    row->addWidget(mark, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_name = makeLabel(name, AppFonts::text(14, QFont::DemiBold), AppColors::textStrong, QStringLiteral("choiceName"));
    m_name->setWordWrap(true);
    texts->addWidget(m_name);
    texts->addWidget(makeLabel(details, AppFonts::text(12), AppColors::textSecondary, QStringLiteral("choiceDetails")));
    row->addLayout(texts, 1);

    if (kind == Kind::pack && selected) {
        auto* check = new QLabel;
        check->setObjectName(QStringLiteral("packCheck"));
        check->setPixmap(materialPixmap(MaterialIcon::checkCircle, AppColors::brandDeep, 22));
        row->addWidget(check, 0, Qt::AlignVCenter);
    }
}

QString BookingChoiceCard::name() const { return m_name->text(); }

void BookingChoiceCard::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing outside the card drops the tap. The base handler still runs after the signal, so a
    // slot must not delete the card directly; deleteLater() is the way.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit tapped();
    CardFrame::mouseReleaseEvent(event);
}

void BookingChoiceCard::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit tapped();
        // Returning without the base handler keeps the key here, so Return does not travel on to
        // the dialog around the card.
        return;
    }
    CardFrame::keyPressEvent(event);
}
