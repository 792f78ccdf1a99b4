/*
 * Shows, service by service, the ranked members who perform it, with buttons to move each one up
 * or down. setData() and showError() store what they are given and call rebuild(), which makes all
 * the cards again from that state. A press on a button only reports the service, the member and
 * the step to the callback; the order on screen changes when new data arrives through setData().
 * When no card results, a centred message takes the place of the list.
 */
#include "app/ui/services/priority_tab.h"

#include "app/core/models/member_priority.h"
#include "app/core/services/translate.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/elided_label.h"
#include "app/ui/services/catalogue_look.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Smaller than a default icon button would be chosen for: two of these sit in each member's row.
constexpr int kMoveButtonSize = 18;

// The place of a member in the ranking: green for the first, grey for the others.
QLabel* placeBadge(int place) {
    // Expects a place counted from 1, as the reader sees it, not the list index.
    auto* badge = new QLabel(QString::number(place));
    badge->setObjectName(QStringLiteral("placeBadge"));
    badge->setAlignment(Qt::AlignCenter);
    badge->setFixedSize(24, 24);
    badge->setFont(AppFonts::text(12, QFont::DemiBold));
    const bool first = place == 1;
    badge->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 6px; }")
                             .arg(first ? QStringLiteral("#FFFFFF") : AppColors::textSecondary.name(),
                                  first ? AppColors::brand.name() : AppColors::hover.name()));
    return badge;
}

}  // namespace

// The choice about services reserved to some clients is fixed here for the tab's life. The closing
// rebuild() needs the message, the list and the card column to exist.
PriorityTab::PriorityTab(Move onMove, ClientOnly clientOnly, QWidget* parent)
    : QWidget(parent), m_onMove(std::move(onMove)), m_clientOnly(clientOnly) {
    setObjectName(QStringLiteral("priorityTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_message = new QLabel;
    m_message->setObjectName(QStringLiteral("priorityMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setFont(AppFonts::text(15));
    m_message->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::textSecondary.name()));
    column->addWidget(m_message, 1);
    QScrollArea* scroll = CatalogueLook::scrollArea(Qt::Vertical);
    m_list = scroll;
    auto* list = new QWidget;
    auto* listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(0, 0, 4, 8);
    listColumn->setSpacing(10);
    m_cards = new QVBoxLayout;
    m_cards->setSpacing(10);
    listColumn->addLayout(m_cards);
    listColumn->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
    rebuild();
}

void PriorityTab::setData(const SalonModel& salon, const QList<TeamMemberModel>& team) {
    // Equal data leaves the cards alone, but not while an error shows: the same services and team
    // must then still bring the cards back.
    if (m_built && m_error.isEmpty() && salon.services() == m_services && team == m_team) return;
    m_services = salon.services();
    m_team = team;
    // Must come before rebuild(), which shows no cards while an error is set.
    m_error.clear();
    rebuild();
}

void PriorityTab::showError(const QString& message) {
    // The services and team last received are kept, though rebuild() ignores them until setData()
    // clears the error.
    m_error = message;
    rebuild();
}

void PriorityTab::retranslate() { rebuild(); }

void PriorityTab::rebuild() {
    m_built = true;
    CatalogueLook::clear(m_cards);
    // Counts the services that get a card, not those looked at. It decides whether the hint is
    // added and whether the list or the message shows.
    int cards = 0;
    // Without the team nothing can be ranked: the error stands alone.
    const QList<firestore::Map> services = m_error.isEmpty() ? m_services : QList<firestore::Map>{};
    for (const firestore::Map& map : services) {
        const ServiceEntry service(map);
        if (m_clientOnly == ClientOnly::leftOut && service.isClientOnly()) continue;
        const QList<TeamMemberModel> members = rankedMembers(service, m_team);
        // A service nobody performs has no order to show, so it gets no card and does not count.
        if (members.isEmpty()) continue;
        // True for the first card only, so the hint stands once above the cards, and not at all
        // when there are none.
        if (cards++ == 0) {
            auto* hint = makeLabel(i18n::tr("team_priority_hint"), AppFonts::text(13), AppColors::textSecondary,
                                   QStringLiteral("priorityHint"));
            hint->setWordWrap(true);
            m_cards->addWidget(hint);
        }
        CardFrame* card = CatalogueLook::card(QStringLiteral("priorityCard"));
        auto* column = new QVBoxLayout(card);
        column->setContentsMargins(18, 14, 14, 12);
        column->setSpacing(6);
        auto* header = new QHBoxLayout;
        auto* titles = new QVBoxLayout;
        titles->setSpacing(2);
        titles->addWidget(makeElidedLabel(service.name(), AppFonts::text(15, QFont::DemiBold), AppColors::textStrong,
                                          QStringLiteral("priorityService")));
        titles->addWidget(makeElidedLabel(service.category() + QStringLiteral(" · ") +
                                              i18n::tr("common_n_min", {{"n", QString::number(service.duration())}}),
                                          AppFonts::text(12), AppColors::textSecondary,
                                          QStringLiteral("priorityDetails")));
        header->addLayout(titles, 1);
        // Aligned to the top so that the count stays level with the service's name instead of
        // centring on both lines.
        header->addWidget(CatalogueLook::badge(QString::number(members.size()), AppColors::brand, AppColors::brandPale,
                                               QStringLiteral("memberCount")),
                          0, Qt::AlignTop);
        column->addLayout(header);
        auto* divider = new QFrame;
        divider->setFixedHeight(1);
        divider->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(AppColors::border.name()));
        column->addWidget(divider);

        // The index starts at 0 while the badge shows place + 1, and the member at index 0 is set
        // in bolder type.
        for (int place = 0; place < members.size(); ++place) {
            auto* row = new QHBoxLayout;
            row->setSpacing(10);
            row->addWidget(placeBadge(place + 1));
            row->addWidget(makeElidedLabel(members.at(place).name(),
                                           AppFonts::text(14, place == 0 ? QFont::DemiBold : QFont::Normal),
                                           AppColors::text, QStringLiteral("priorityMember")),
                           1);
            // Both names are copied because a press comes long after this pass, when the service
            // and the member list no longer exist.
            const QString serviceName = service.name();
            const QString memberName = members.at(place).name();
            // Captures by reference, which holds because it is called only within this pass; the
            // click handler inside it captures by value.
            const auto moveButton = [&](MaterialIcon icon, const char* tip, const QString& objectName, int step,
                                        bool shown) {
                QToolButton* button = CatalogueLook::iconButton(icon, AppColors::textSecondary, i18n::tr(tip), objectName,
                                                                kMoveButtonSize);
                // A missing button keeps its room, so the others stay in their column.
                QSizePolicy keep = button->sizePolicy();
                keep.setRetainSizeWhenHidden(true);
                button->setSizePolicy(keep);
                button->setVisible(shown);
                connect(button, &QToolButton::clicked, this,
                        [this, serviceName, memberName, step] { m_onMove(serviceName, memberName, step); });
                row->addWidget(button);
            };
            // A step of -1 moves towards the first place and 1 towards the last. Of three members,
            // index 0 gets only the down button, index 1 both, and index 2 only the up button,
            // since 2 + 1 is not below 3. A lone member gets neither.
            moveButton(MaterialIcon::arrowUpward, i18n::key("services_priority_up"), QStringLiteral("moveUp"), -1, place > 0);
            moveButton(MaterialIcon::arrowDownward, i18n::key("services_priority_down"), QStringLiteral("moveDown"), 1,
                       place + 1 < members.size());
            column->addLayout(row);
        }
        m_cards->addWidget(card);
    }
    // An error comes first, then a salon without services. The last text covers services that
    // exist but gave no card, whether nobody performs them or they were left out as reserved.
    m_message->setText(!m_error.isEmpty()       ? m_error
                       : m_services.isEmpty()   ? i18n::tr("salon_no_services")
                                                : i18n::tr("team_no_services"));
    // The two share one condition, so exactly one of them is visible and takes the whole tab.
    m_message->setVisible(cards == 0);
    m_list->setVisible(cards > 0);
}
