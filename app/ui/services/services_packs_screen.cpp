/*
 * Shows the live salon on three tabs and starts the writes asked for there. Two watches feed
 * m_salon and m_team, and showData() hands both to the tabs once a salon is known. Clicks come
 * back through callbacks that open a dialog or detach a coroutine; the coroutines hold a QPointer
 * to the screen, because it may be destroyed while they wait. No write edits m_salon itself: the
 * lists change when the salon watch reports again. Writes started from the tabs run between
 * setWriting(true) and setWriting(false), whether they succeed or fail.
 */
#include "app/ui/services/services_packs_screen.h"

#include "app/core/models/service_entry.h"
#include "app/core/models/service_pack.h"
#include "app/core/providers/salon_providers.h"
#include "app/core/providers/service_providers.h"
#include "app/core/services/catalogue_changes.h"
#include "app/core/services/translate.h"
#include "app/ui/kit/confirm_dialog.h"
#include "app/ui/kit/desktop_dialog.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/error_view.h"
#include "app/ui/kit/floating_message.h"
#include "app/ui/kit/load_pages.h"
#include "app/ui/kit/material_icon.h"
#include "app/ui/services/pack_dialog.h"
#include "app/ui/services/packs_tab.h"
#include "app/ui/services/priority_tab.h"
#include "app/ui/services/service_dialog.h"
#include "app/ui/services/services_tab.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/style_roles.h"
#include "platform/async/clock.h"
#include "platform/async/cloud_error.h"
#include "platform/async/detach.h"
#include "platform/state/container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

using firestore::Map;

namespace {

// This index holds only while m_content is the first widget the screen adds to m_pages.
enum Page { contentPage = LoadPages::firstOwnPage };

}  // namespace

ServicesPacksScreen::ServicesPacksScreen(state::Container& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_watch(container, this) {
    setObjectName(QStringLiteral("servicesPacksScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_pages = new LoadPages;
    // The services and packs are the salon's: reading them again is reading the salon again.
    m_pages->offerRetry();
    connect(m_pages, &LoadPages::retryRequested, this, [this] { m_container.invalidate(ownerSalonProvider); });
    outer->addWidget(m_pages);

    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("servicesPacksContent"));
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(32, 28, 32, 16);
    column->setSpacing(16);
    auto* header = new QHBoxLayout;
    m_title = makeLabel(QString(), AppFonts::heading(26, QFont::Bold), AppColors::textStrong,
                        QStringLiteral("servicesPacksTitle"));
    header->addWidget(m_title, 1);
    m_add = new QPushButton;
    m_add->setObjectName(QStringLiteral("addButton"));
    m_add->setIcon(materialIcon(MaterialIcon::add, Qt::white, 20));
    m_add->setCursor(Qt::PointingHandCursor);
    setButtonVariant(m_add, ButtonVariant::Primary);
    connect(m_add, &QPushButton::clicked, this, [this] {
        // The priority tab has no add action of its own, so there the button adds a service, as
        // its label says.
        if (currentTab() == packsTab) showPackDialog(std::nullopt);
        else showServiceDialog(std::nullopt);
    });
    header->addWidget(m_add, 0, Qt::AlignVCenter);
    column->addLayout(header);

    m_tabs = new QTabBar;
    m_tabs->setObjectName(QStringLiteral("servicesPacksTabs"));
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    // Adding the first tab already makes it current, so currentChanged is connected further down,
    // once the pages it switches exist.
    for (int i = 0; i < 3; ++i) m_tabs->addTab(QString());
    column->addWidget(m_tabs);

    m_tabPages = new QStackedWidget;
    // A card callback cannot await, so deletions are detached; their coroutines report write
    // errors themselves.
    m_services = new ServicesTab([this](const Map& s) { showServiceDialog(s); },
                                 [this](const Map& s) { async::detach(deleteServiceFromCard(s), "Deleting a service"); });
    m_packs = new PacksTab([this](const Map& p) { showPackDialog(p); },
                           [this](const Map& p) { async::detach(deletePack(p), "Deleting a pack"); });
    m_priority = new PriorityTab(
        [this](const QString& service, const QString& member, int step) {
            async::detach(movePriority(service, member, step), "Moving a member's priority");
        },
        PriorityTab::ClientOnly::ranked);
    // The tab index is used directly as the page index, so this order must match the Tab enum.
    m_tabPages->addWidget(m_services);
    m_tabPages->addWidget(m_packs);
    m_tabPages->addWidget(m_priority);
    column->addWidget(m_tabPages, 1);
    m_pages->addWidget(m_content);
    // The add button's text depends on the tab, hence the retranslate() on each switch.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int tab) {
        m_tabPages->setCurrentIndex(tab);
        retranslate();
    });

    retranslate();
    // The watches come last because their handlers use the pages and tabs built above.
    m_watch.watch(ownerTeamProvider, [this](const auto& team) { showTeam(team); });
    m_watch.watch(ownerSalonProvider, [this](const auto& salon) { showSalon(salon); });
}

int ServicesPacksScreen::currentTab() const { return m_tabs->currentIndex(); }

void ServicesPacksScreen::setCurrentTab(int tab) { m_tabs->setCurrentIndex(tab); }

void ServicesPacksScreen::changeEvent(QEvent* event) {
    // retranslate() covers only the header and the tab titles, so each tab's content is told
    // separately. The m_tabs test skips a language change that arrives before the tab bar exists.
    if (event->type() == QEvent::LanguageChange && m_tabs) {
        retranslate();
        m_services->retranslate();
        m_packs->retranslate();
        m_priority->retranslate();
    }
    QWidget::changeEvent(event);
}

void ServicesPacksScreen::retranslate() {
    m_title->setText(i18n::tr("nav_services"));
    m_add->setText(currentTab() == packsTab ? i18n::tr("packs_add") : i18n::tr("salon_add_service"));
    // Counts the whole stored list, client-only services included, so the number can exceed what a
    // default ServiceFilter shows. Without a salon it is 0.
    const qsizetype services = m_salon ? m_salon->services().size() : 0;
    const qsizetype packs = m_salon ? m_salon->servicePacks().size() : 0;
    m_tabs->setTabText(servicesTab, QStringLiteral("%1 (%2)").arg(i18n::tr("salon_services")).arg(services));
    m_tabs->setTabText(packsTab, QStringLiteral("%1 (%2)").arg(i18n::tr("packs_tab")).arg(packs));
    m_tabs->setTabText(priorityTab, i18n::tr("services_priority_tab"));
}

void ServicesPacksScreen::showSalon(const state::AsyncValue<std::optional<SalonModel>>& salon) {
    const std::optional<SalonModel> value = salon.valueOr(std::nullopt);
    // A salon in hand is tested first, so an error reported beside it leaves the content on
    // screen.
    if (value) {
        m_salon = value;
        m_pages->setCurrentIndex(contentPage);
        showData();
    } else if (salon.hasError() && !salon.hasValue()) {
        // A salon that could not be read before any value: say why instead of waiting forever.
        m_pages->showFailure(salon.error()->message());
    } else {
        // Reached while a read is running and also when it found no salon. Clearing m_salon makes
        // the dialogs and writes return at once when called.
        m_salon.reset();
        m_pages->showLoading();
    }
}

void ServicesPacksScreen::showTeam(const state::AsyncValue<QList<TeamMemberModel>>& team) {
    // An unread team becomes an empty list, which ServiceForm takes as unknown, so a save then
    // drops no assigned name.
    m_team = team.valueOr({});
    if (team.hasError() && !team.hasValue())
        m_teamError = ErrorView::failure(team.error()->message());
    else m_teamError.reset();
    showData();
}

void ServicesPacksScreen::showData() {
    // The team may arrive before the salon; it waits in m_team until showSalon() calls this again.
    if (!m_salon) return;
    retranslate();
    m_services->setSalon(*m_salon);
    m_packs->setSalon(*m_salon);
    // A failed team read replaces only the priority tab; services and packs stay usable.
    if (m_teamError) m_priority->showError(*m_teamError);
    else m_priority->setData(*m_salon, m_team);
}

void ServicesPacksScreen::showServiceDialog(std::optional<Map> service) {
    if (!m_salon) return;
    const std::shared_ptr<const DatabaseService> db = m_container.read(databaseServiceProvider);
    const QString salonId = m_salon->id();
    // The form copies the salon's data as it is now; updates that arrive while the dialog is open
    // do not alter what is being typed.
    const ServiceForm form(*m_salon, m_team, service);
    QPointer<ServicesPacksScreen> self(this);
    ServiceDialog::Actions actions;
    // Captures the database, the salon id and the entry instead of the screen, so a save still
    // goes to the salon the dialog was opened for after m_salon changes.
    actions.save = [db, salonId, service](ServiceForm::Outcome outcome) -> QCoro::Task<> {
        QCoro::Task<> saving =
            CatalogueChanges::saveService(*db, salonId, service, outcome.patch, outcome.steps);
        co_await std::move(saving);
    };
    actions.remove = [self, service]() -> QCoro::Task<bool> {
        // Adding a service passes no entry, so there is nothing to delete; false tells the dialog
        // that no deletion happened. Errors from deleteService() pass through to the dialog.
        if (!self || !service) co_return false;
        QCoro::Task<bool> deleting = self->deleteService(*service);
        const bool deleted = co_await std::move(deleting);
        co_return deleted;
    };
    state::Container* container = &m_container;
    const std::function<QWidget*(DialogHandle<>)> body = [container, form, actions](DialogHandle<> handle) {
        return new ServiceDialog(*container, form, actions, async::Clock::instance(), handle);
    };
    const QString title = service ? i18n::tr("salon_edit_service") : i18n::tr("salon_add_service");
    async::detach(showDesktopDialog<>(window(), title, body), "Showing the service dialog");
}

void ServicesPacksScreen::showPackDialog(std::optional<Map> pack) {
    if (!m_salon) return;
    const std::shared_ptr<const DatabaseService> db = m_container.read(databaseServiceProvider);
    const QString salonId = m_salon->id();
    // The pack form gets the current service list, since a pack is built from the salon's
    // services.
    const PackForm form(m_salon->services(), m_salon->currency(), pack);
    const PackDialog::Save save = [db, salonId, pack](PackForm::Outcome outcome) -> QCoro::Task<> {
        QCoro::Task<> saving = CatalogueChanges::savePack(*db, salonId, pack, outcome.patch);
        co_await std::move(saving);
    };
    const std::function<QWidget*(DialogHandle<>)> body = [form, save](DialogHandle<> handle) {
        return new PackDialog(form, save, handle);
    };
    const QString title = pack ? i18n::tr("pack_edit") : i18n::tr("pack_new");
    async::detach(showDesktopDialog<>(window(), title, body), "Showing the pack dialog");
}

// The entry is taken by value because the coroutine goes on after the caller's reference may have
// ended.
QCoro::Task<bool> ServicesPacksScreen::deleteService(Map service) {
    if (!m_salon) co_return false;
    QPointer<ServicesPacksScreen> self(this);
    // A copy, since the watch can replace or clear m_salon during the awaits below.
    const SalonModel salon = *m_salon;
    const std::shared_ptr<const DatabaseService> db = m_container.read(databaseServiceProvider);
    const QString name = ServiceEntry(service).name();
    QWidget* window = this->window();
    for (const Map& map : salon.servicePacks()) {
        const ServicePack pack(map);
        // Packs refer to services by name, so a pack listing "Cut" and "Colour" blocks deleting
        // "Cut". The first such pack is named in the alert and ends the attempt before any
        // confirmation is asked.
        if (!pack.services().contains(name)) continue;
        const QString packName = pack.name().isEmpty() ? i18n::tr("pack_badge") : pack.name();
        QCoro::Task<> refusing = showAlertDialog(window, i18n::tr("common_error_short"),
                                                 i18n::tr("salon_service_delete_pack_error", {{"pack", packName}}),
                                                 i18n::tr("common_ok"));
        co_await std::move(refusing);
        co_return false;
    }
    QCoro::Task<std::optional<bool>> asking =
        showConfirmDialog(window, i18n::tr("salon_service_delete_title"),
                          i18n::tr("salon_service_delete_message", {{"name", name}}), i18n::tr("common_cancel"),
                          i18n::tr("common_delete"), true);
    const std::optional<bool> confirmed = co_await std::move(asking);
    // Covers both an explicit no and a dialog closed without an answer, which gives an empty
    // optional.
    if (confirmed != true) co_return false;
    // The delete uses only local copies, so once confirmed it goes ahead even if the screen is
    // gone; only the button state needs self.
    if (self) setWriting(true);
    std::exception_ptr failure;
    try {
        QCoro::Task<> deleting = CatalogueChanges::deleteService(*db, salon.id(), service);
        co_await std::move(deleting);
    } catch (...) {
        // The error is held until the buttons are enabled again, then rethrown for the card
        // handler or the dialog to show.
        failure = std::current_exception();
    }
    if (self) setWriting(false);
    if (failure) std::rethrow_exception(failure);
    co_return true;
}

QCoro::Task<> ServicesPacksScreen::deleteServiceFromCard(Map service) {
    QPointer<ServicesPacksScreen> self(this);
    try {
        QCoro::Task<bool> deleting = deleteService(service);
        // The result is dropped: a refusal was already explained by the alert and a cancel needs
        // no message, so only a thrown error is left to report.
        co_await std::move(deleting);
    } catch (const std::exception& e) {
        if (self) showFailure(e);
    }
}

QCoro::Task<> ServicesPacksScreen::deletePack(Map pack) {
    if (!m_salon) co_return;
    QPointer<ServicesPacksScreen> self(this);
    const std::shared_ptr<const DatabaseService> db = m_container.read(databaseServiceProvider);
    const QString salonId = m_salon->id();
    // A pack without a name appears under the generic pack label in the question.
    const QString name = ServicePack(pack).name().isEmpty() ? i18n::tr("pack_badge") : ServicePack(pack).name();
    QCoro::Task<std::optional<bool>> asking =
        showConfirmDialog(window(), i18n::tr("salon_pack_delete_title"),
                          i18n::tr("salon_pack_delete_message", {{"name", name}}), i18n::tr("common_cancel"),
                          i18n::tr("common_delete"), true);
    const std::optional<bool> confirmed = co_await std::move(asking);
    // Unlike deleteService(), a confirmed pack deletion stops here if the screen has gone, because
    // the next call uses it directly.
    if (confirmed != true || !self) co_return;
    setWriting(true);
    try {
        QCoro::Task<> deleting = CatalogueChanges::deletePack(*db, salonId, pack);
        co_await std::move(deleting);
    } catch (const std::exception& e) {
        if (self) showFailure(e);
    }
    if (self) setWriting(false);
}

QCoro::Task<> ServicesPacksScreen::movePriority(QString serviceName, QString memberName, int step) {
    if (!m_salon) co_return;
    QPointer<ServicesPacksScreen> self(this);
    const std::shared_ptr<const DatabaseService> db = m_container.read(databaseServiceProvider);
    // Disabled before the write starts, so a second click on the tab cannot start another move
    // while this one is pending.
    setWriting(true);
    try {
        QCoro::Task<> moving =
            CatalogueChanges::moveMemberPriority(*db, m_salon->id(), serviceName, m_team, memberName, step);
        co_await std::move(moving);
    } catch (const std::exception& e) {
        // On failure the tab still shows the stored order, as nothing was moved locally; only the
        // message is needed.
        if (self) showFailure(e);
    }
    if (self) setWriting(false);
}

void ServicesPacksScreen::setWriting(bool writing) {
    // Disabling the stack disables everything inside the three pages, but the tab bar is outside
    // it, so tabs can still be switched during a write.
    m_tabPages->setEnabled(!writing);
    m_add->setEnabled(!writing);
}

void ServicesPacksScreen::showFailure(const std::exception& error) {
    // The exception is converted to a cloud error so that its code can fill the message. Callers
    // check self first, since window() needs a living screen.
    showFloatingMessage(window(), async::Clock::instance(),
                        i18n::tr("common_save_failed", {{"code", async::asCloudError(error).code()}}),
                        AppColors::danger);
}
