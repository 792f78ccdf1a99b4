/*
 * Shows the salon's team in two modes and starts the changes made to it. Two watched providers
 * feed it: showSalon() and showTeam() store what arrives, then showMembers() and showPriorities()
 * pick a failure, loading or content page from those stored fields. Because the fields are kept, a
 * language change can redraw the pages without another read. Changes go to the database service,
 * through dialogs or movePriority(), and m_team is replaced only when the team provider reports.
 */
#include "app/ui/team/team_screen.h"

#include "app/core/forms/member_forms.h"
#include "app/core/providers/read_again.h"
#include "app/core/providers/salon_providers.h"
#include "app/core/providers/service_providers.h"
#include "app/core/services/catalogue_changes.h"
#include "app/core/services/translate.h"
#include "app/ui/kit/chip.h"
#include "app/ui/kit/desktop_dialog.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/floating_message.h"
#include "app/ui/kit/load_pages.h"
#include "app/ui/kit/material_icon.h"
#include "app/ui/services/catalogue_look.h"
#include "app/ui/services/priority_tab.h"
#include "app/ui/team/member_card.h"
#include "app/ui/team/member_dialog.h"
#include "app/ui/team/new_member_dialog.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/style_roles.h"
#include "platform/async/clock.h"
#include "platform/async/cloud_error.h"
#include "platform/async/detach.h"
#include "platform/state/container.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Own pages are numbered after those that LoadPages brings itself. The order must match the
// addWidget calls in the constructor: the empty page first, then the grid.
enum MembersPage { membersEmpty = LoadPages::firstOwnPage, membersGrid };
enum ServicesPage { servicesList = LoadPages::firstOwnPage };
constexpr int kColumns = 3;

}  // namespace

// Builds the widgets first, then sets their texts and mode, and starts the watches last, so that
// the widgets exist whenever a callback fills them.
TeamScreen::TeamScreen(state::Container& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_watch(container, this) {
    setObjectName(QStringLiteral("teamScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(32, 28, 32, 16);
    column->setSpacing(16);

    auto* header = new QHBoxLayout;
    m_title = makeLabel(QString(), AppFonts::heading(26, QFont::Bold), AppColors::textStrong, QStringLiteral("teamTitle"));
    header->addWidget(m_title, 1);
    m_add = new QPushButton;
    m_add->setObjectName(QStringLiteral("addMemberButton"));
    m_add->setIcon(materialIcon(MaterialIcon::personAdd, Qt::white, 20));
    m_add->setCursor(Qt::PointingHandCursor);
    setButtonVariant(m_add, ButtonVariant::Primary);
    connect(m_add, &QPushButton::clicked, this, [this] { addMember(); });
    header->addWidget(m_add, 0, Qt::AlignVCenter);
    column->addLayout(header);

    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    m_byMember = new Chip(QString());
    m_byMember->setObjectName(QStringLiteral("byMemberChip"));
    m_byMember->setIcon(materialIcon(MaterialIcon::people, AppColors::text, 18));
    connect(m_byMember, &Chip::clicked, this, [this] { setMode(Mode::members); });
    m_byService = new Chip(QString());
    m_byService->setObjectName(QStringLiteral("byServiceChip"));
    m_byService->setIcon(materialIcon(MaterialIcon::contentCut, AppColors::text, 18));
    connect(m_byService, &Chip::clicked, this, [this] { setMode(Mode::services); });
    chips->addWidget(m_byMember);
    chips->addWidget(m_byService);
    chips->addStretch(1);
    column->addLayout(chips);

    m_body = new QStackedWidget;
    column->addWidget(m_body, 1);

    m_members = new LoadPages;
    m_members->offerRetry();
    connect(m_members, &LoadPages::retryRequested, this, [this] { readAgain(m_container, ownerTeamProvider); });
    auto* empty = new QWidget;
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addStretch(1);
    auto* emptyIcon = new QLabel;
    emptyIcon->setPixmap(materialPixmap(MaterialIcon::personOff, AppColors::textMuted, 56));
    emptyColumn->addWidget(emptyIcon, 0, Qt::AlignHCenter);
    m_emptyTitle = makeLabel(QString(), AppFonts::text(18, QFont::DemiBold), AppColors::textStrong, QStringLiteral("teamEmptyTitle"));
    emptyColumn->addWidget(m_emptyTitle, 0, Qt::AlignHCenter);
    m_emptyHint = makeLabel(QString(), AppFonts::text(14), AppColors::textSecondary, QStringLiteral("teamEmptyHint"));
    emptyColumn->addWidget(m_emptyHint, 0, Qt::AlignHCenter);
    emptyColumn->addStretch(1);
    m_members->addWidget(empty);
    m_gridScroll = CatalogueLook::scrollArea(Qt::Vertical);
    auto* grid = new QWidget;
    auto* gridColumn = new QVBoxLayout(grid);
    gridColumn->setContentsMargins(0, 0, 4, 8);
    m_grid = new QGridLayout;
    m_grid->setSpacing(16);
    // Equal stretch makes the columns share the width evenly, which fitCards() counts on when it
    // divides by kColumns.
    for (int c = 0; c < kColumns; ++c) m_grid->setColumnStretch(c, 1);
    gridColumn->addLayout(m_grid);
    gridColumn->addStretch(1);
    m_gridScroll->setWidget(grid);
    // The viewport is watched, not the screen, because its width is what the cards share. The
    // filter is installed after setWidget(), since fitCards() reads that widget's layout.
    m_gridScroll->viewport()->installEventFilter(this);
    m_members->addWidget(m_gridScroll);
    m_body->addWidget(m_members);

    m_services = new LoadPages;
    m_services->offerRetry();
    connect(m_services, &LoadPages::retryRequested, this, [this] { readAgain(m_container, ownerTeamProvider); });
    m_priority = new PriorityTab(
        [this](const QString& service, const QString& member, int step) {
            async::detach(movePriority(service, member, step), "Moving a member's priority");
        },
        PriorityTab::ClientOnly::leftOut);
    m_services->addWidget(m_priority);
    m_body->addWidget(m_services);

    retranslate();
    setMode(Mode::members);
    m_watch.watch(ownerSalonProvider, [this](const auto& salon) { showSalon(salon); });
    m_watch.watch(ownerTeamProvider, [this](const auto& team) { showTeam(team); });
}

// Switches pages without loading anything, as both are kept filled whichever one is visible. The
// icons are made anew because their colour is part of the picture: white on the selected chip, the
// text colour on the other.
void TeamScreen::setMode(Mode mode) {
    m_mode = mode;
    m_byMember->setSelected(mode == Mode::members);
    m_byService->setSelected(mode == Mode::services);
    m_byMember->setIcon(materialIcon(MaterialIcon::people, mode == Mode::members ? Qt::white : AppColors::text, 18));
    m_byService->setIcon(materialIcon(MaterialIcon::contentCut, mode == Mode::services ? Qt::white : AppColors::text, 18));
    m_body->setCurrentWidget(mode == Mode::members ? static_cast<QWidget*>(m_members) : m_services);
}

void TeamScreen::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange && m_title) {
        retranslate();
        // The cards are created again from the stored team, so they are built under the new
        // language.
        showMembers();
        showPriorities();
        m_priority->retranslate();
    }
    QWidget::changeEvent(event);
}

bool TeamScreen::eventFilter(QObject* watched, QEvent* event) {
    // The event is acted on but not consumed, so the viewport still handles its own resize.
    if (watched == m_gridScroll->viewport() && event->type() == QEvent::Resize) fitCards();
    return QWidget::eventFilter(watched, event);
}

void TeamScreen::fitCards() {
    // With a viewport 1000 wide, margins of 0 and 4 leave 996. Two gaps of 16 leave 964, and a
    // third of that, rounded down, is a card width of 321.
    const QMargins margins = m_gridScroll->widget()->layout()->contentsMargins();
    const int width = m_gridScroll->viewport()->width() - margins.left() - margins.right();
    const int height = MemberCard::heightFor((width - (kColumns - 1) * m_grid->horizontalSpacing()) / kColumns);
    for (MemberCard* card : m_gridScroll->widget()->findChildren<MemberCard*>())
        if (card->height() != height) card->setFixedHeight(height);
}

void TeamScreen::retranslate() {
    m_title->setText(i18n::tr("team_title"));
    m_add->setText(i18n::tr("common_add"));
    m_byMember->setText(i18n::tr("team_by_member"));
    m_byService->setText(i18n::tr("team_by_service"));
    m_emptyTitle->setText(i18n::tr("team_no_members"));
    m_emptyHint->setText(i18n::tr("team_add_members_desc"));
}

// A reload that still holds a value counts as neither loading nor failed, so the last known salon
// stays in use. The member grid does not depend on the salon and is not redrawn.
void TeamScreen::showSalon(const state::AsyncValue<std::optional<SalonModel>>& salon) {
    m_salonLoading = salon.isLoading() && !salon.hasValue();
    if (salon.hasError() && !salon.hasValue())
        m_salonError = salon.error()->message();
    else m_salonError.reset();
    // Both a missing value and an owner without a salon leave m_salon empty, which is what the
    // add, edit and move methods test for.
    m_salon = salon.valueOr(std::nullopt);
    showPriorities();
}

// Unlike in showSalon(), an error counts even when a value came with it, and it replaces both
// pages with the failure. The priorities are redrawn too, because they combine the team with the
// salon.
void TeamScreen::showTeam(const state::AsyncValue<QList<TeamMemberModel>>& team) {
    m_teamLoading = team.isLoading() && !team.hasValue();
    if (team.hasError())
        m_teamError = team.error()->message();
    else m_teamError.reset();
    m_team = team.valueOr({});
    showMembers();
    showPriorities();
}

void TeamScreen::showMembers() {
    if (m_teamError) {
        m_members->showFailure(*m_teamError);
        return;
    }
    if (m_teamLoading) {
        m_members->showLoading();
        return;
    }
    CatalogueLook::clear(m_grid);
    for (int i = 0; i < m_team.size(); ++i) {
        auto* card = new MemberCard(m_team.at(i));
        // The closure keeps its own copy of the member, as m_team may be replaced while the card
        // exists.
        const TeamMemberModel member = m_team.at(i);
        connect(card, &MemberCard::clicked, this, [this, member] { editMember(member); });
        // Fills the grid row by row: with three columns, index 4 lands in row 1, column 1.
        m_grid->addWidget(card, i / kColumns, i % kColumns);
    }
    // New cards need their height set here, since replacing them does not by itself resize the
    // viewport.
    fitCards();
    m_members->setCurrentIndex(m_team.isEmpty() ? membersEmpty : membersGrid);
}

// Needs both the salon and the team, so a failure or first load of either holds the page back. If
// both failed, the salon's message is shown.
void TeamScreen::showPriorities() {
    if (m_salonError || m_teamError) {
        m_services->showFailure(m_salonError ? *m_salonError : *m_teamError);
        return;
    }
    if (m_salonLoading || m_teamLoading) {
        m_services->showLoading();
        return;
    }
    m_priority->setData(m_salon.value_or(SalonModel()), m_team);
    // Data may arrive while a move is still being written, and the tab must then stay disabled.
    m_priority->setEnabled(!m_moving);
    m_services->setCurrentIndex(servicesList);
}

// Without a salon there is neither an id to store under nor a list of services to offer, so the
// click does nothing.
void TeamScreen::addMember() {
    if (!m_salon) return;
    const std::shared_ptr<const DatabaseService> db = m_container.read(databaseServiceProvider);
    const NewMemberForm form(m_salon->services());
    // Awaits the stored member and drops it, because the dialog expects a task without a result.
    // db is captured in the closure, not in the coroutine's frame, so code added after the
    // co_await may use it only while the closure still exists.
    const NewMemberDialog::Add add = [db](TeamMemberModel member) -> QCoro::Task<> {
        QCoro::Task<TeamMemberModel> adding = db->addTeamMember(member);
        co_await std::move(adding);
    };
    const QString salonId = m_salon->id();
    const std::function<QWidget*(DialogHandle<>)> body = [form, salonId, add](DialogHandle<> handle) {
        return new NewMemberDialog(form, salonId, add, async::Clock::instance(), handle);
    };
    async::detach(showDesktopDialog<>(window(), i18n::tr("team_add_member"), body), "Showing the new member dialog");
}

// The reference comes from the clicked card's closure, and the card can be replaced while the
// dialog is open. The dialog's closures therefore hold copies of the member, the ids and the
// shared database pointer.
void TeamScreen::editMember(const TeamMemberModel& member) {
    if (!m_salon) return;
    const std::shared_ptr<const DatabaseService> db = m_container.read(databaseServiceProvider);
    const QString salonId = m_salon->id();
    const QString memberId = member.id();
    const MemberEditForm form(member, m_salon->services());
    MemberDialog::Actions actions;
    actions.save = [db, salonId, memberId](QList<DatabaseService::ListEdit> edits) {
        return db->updateTeamMemberLists(salonId, memberId, edits);
    };
    actions.remove = [db, salonId, memberId] { return db->deleteTeamMember(salonId, memberId); };
    const std::function<QWidget*(DialogHandle<>)> body = [member, form, actions](DialogHandle<> handle) {
        return new MemberDialog(member, form, actions, async::Clock::instance(), handle);
    };
    async::detach(showDesktopDialog<>(window(), member.name(), body), "Showing a member's dialog");
}

// The names are taken by value because the coroutine is detached and can outlive the click that
// started it.
QCoro::Task<> TeamScreen::movePriority(QString serviceName, QString memberName, int step) {
    // One move at a time: a second request is dropped while the first is being written, since its
    // step would be worked out from a team that is about to change.
    if (!m_salon || m_moving) co_return;
    QPointer<TeamScreen> self(this);
    const std::shared_ptr<const DatabaseService> db = m_container.read(databaseServiceProvider);
    // The flag is needed besides disabling the tab, because showPriorities() would otherwise
    // enable it again when data arrives.
    m_moving = true;
    m_priority->setEnabled(false);
    // The message is prepared in the handler but shown further down, once it is known that the
    // screen still exists.
    std::optional<QString> failure;
    try {
        QCoro::Task<> moving =
            CatalogueChanges::moveMemberPriority(*db, m_salon->id(), serviceName, m_team, memberName, step);
        co_await std::move(moving);
    } catch (const std::exception& e) {
        failure = i18n::tr("common_save_failed", {{"code", async::asCloudError(e).code()}});
    }
    // The screen may have been destroyed during the write, so no member is touched before this
    // check. After it, the tab is enabled again on success and failure alike.
    if (!self) co_return;
    m_moving = false;
    m_priority->setEnabled(true);
    if (failure) showFloatingMessage(window(), async::Clock::instance(), *failure, AppColors::danger);
}
