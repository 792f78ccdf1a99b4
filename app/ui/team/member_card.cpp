/*
 * Builds a clickable card for one team member. Avatar, texts and chevron are filled in once by the
 * constructor and not refreshed afterwards, so a changed member, language or direction needs a new
 * card. The mouse handlers turn a left press and a release inside the card into clicked().
 */
#include "app/ui/team/member_card.h"

#include "app/core/services/translate.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/elided_label.h"
#include "app/ui/kit/material_icon.h"
#include "app/ui/kit/member_avatar.h"
#include "app/ui/team/team_texts.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <algorithm>

namespace {
constexpr QColor kManagerAvatar{0xFB, 0xBF, 0x24, 0x33};  // amber at 20 %
constexpr int kMinimumHeight = 88;
}

MemberCard::MemberCard(const TeamMemberModel& member, QWidget* parent)
    : CardFrame(CardStyle{.radius = 12, .border = AppColors::border}, parent) {
    setObjectName(QStringLiteral("memberCard"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // A starting height only, which sizeHint() reports until the grid sets one from the card's
    // width.
    setFixedHeight(kMinimumHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 12, 10);
    row->setSpacing(12);
    const bool manager = member.role() == TeamRole::gerant;
    row->addWidget(new MemberAvatar(member.name(), member.photoUrl().value_or(QString()), 20,
                                    manager ? kManagerAvatar : MemberAvatar::kDefaultBackground));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    // This stretch and the one after the labels share the spare height, keeping the three lines
    // centred in a taller card.
    texts->addStretch(1);
    QLabel* name = makeElidedLabel(member.name(), AppFonts::text(15, QFont::DemiBold), AppColors::textStrong,
                                   QStringLiteral("memberName"));
    texts->addWidget(name);
    texts->addWidget(makeLabel(TeamTexts::roleLabel(member.role()), AppFonts::text(13), AppColors::textSecondary,
                               QStringLiteral("memberRole")));
    // A member with no services of their own performs every service.
    const QString services = member.assignedServiceNames().isEmpty()
                                 ? i18n::tr("team_all_services")
                                 : i18n::tr("team_n_services", {{"count", QString::number(member.assignedServiceNames().size())}});
    texts->addWidget(makeLabel(services, AppFonts::text(12), AppColors::brand, QStringLiteral("memberServices")));
    texts->addStretch(1);
    row->addLayout(texts, 1);
    auto* chevron = new QLabel;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    QPixmap glyph = materialPixmap(MaterialIcon::chevronRight, AppColors::textMuted, 22);
    // Flips the glyph left to right, so that the chevron points to the row's trailing edge.
    if (rtl) glyph = glyph.transformed(QTransform().scale(-1, 1));
    chevron->setPixmap(glyph);
    row->addWidget(chevron);
}

// Reports the height currently set, so a layout follows the grid's choice.
QSize MemberCard::sizeHint() const { return {264, height()}; }

// A width of 264 gives 120; a width of 180 would give 82 and is raised to 88.
int MemberCard::heightFor(int width) { return std::max(kMinimumHeight, qRound(width / 2.2)); }

void MemberCard::mousePressEvent(QMouseEvent* event) {
    // Taken, so that the release comes back to the card.
    if (event->button() == Qt::LeftButton) event->accept();
    else CardFrame::mousePressEvent(event);
}

// Qt sends the release to the widget that took the press, even with the pointer elsewhere; the
// rect() test lets a user cancel by dragging off. The base handler runs after clicked(), so a slot
// must not delete the card directly; deleteLater() is fine.
void MemberCard::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
    CardFrame::mouseReleaseEvent(event);
}
