/*
 * Shows the salon's promotions and its three reward settings, and writes the owner's changes to
 * the database. Two watched providers feed it: deliveries are kept in m_salon and m_promotions,
 * and showList() and showSettings() redraw from those copies. Switches and deletions run as
 * detached coroutines that mark their card busy, write, report a failure in a floating message and
 * redraw. Because the screen can be destroyed while a coroutine waits, each one that touches it
 * after a wait checks a QPointer first. Changes to promotions also invalidate the promotions
 * provider, so that the list is read again.
 */
#include "app/ui/promotions/promotions_screen.h"

#include "app/core/models/promotion_settings.h"
#include "app/core/providers/read_again.h"
#include "app/core/providers/salon_providers.h"
#include "app/core/providers/service_providers.h"
#include "app/core/providers/shop_providers.h"
#include "app/core/services/ai_promo_sync.h"
#include "app/core/services/translate.h"
#include "app/core/utils/currency_helper.h"
#include "app/ui/kit/card_frame.h"
#include "app/ui/kit/collapsible_card.h"
#include "app/ui/kit/confirm_dialog.h"
#include "app/ui/kit/desktop_dialog.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/error_view.h"
#include "app/ui/kit/floating_message.h"
#include "app/ui/kit/icon_badge.h"
#include "app/ui/kit/loading_view.h"
#include "app/ui/kit/material_icon.h"
#include "app/ui/promotions/ai_promo_dialog.h"
#include "app/ui/promotions/loyalty_dialog.h"
#include "app/ui/promotions/promotion_card.h"
#include "app/ui/promotions/promotion_dialog.h"
#include "app/ui/promotions/promotion_list.h"
#include "app/ui/promotions/review_reward_dialog.h"
#include "app/ui/promotions/setting_card.h"
#include "app/ui/services/catalogue_look.h"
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
#include <QVBoxLayout>

using firestore::Map;

namespace {

// The group keys end the groups' object names and also identify the collapsed groups in
// m_collapsed.
const QString kAiGroup = QStringLiteral("ai");
const QString kManualGroup = QStringLiteral("manual");
const QColor kManualBlue{0x25, 0x63, 0xEB};
const QColor kAmber{0xD9, 0x77, 0x06};

constexpr int kLoyaltyDialogWidth = 480;
constexpr int kAiPromoDialogWidth = 520;
constexpr int kReviewDialogWidth = 480;
constexpr int kPromotionDialogWidth = 550;

// A counter: its value in large bold type, then its label.
QWidget* statPill(const QString& objectName, const QColor& colour, QLabel*& value, QLabel*& label) {
    auto* pill = new CardFrame(CardStyle{.radius = 14, .border = AppColors::border});
    pill->setObjectName(objectName);
    auto* row = new QHBoxLayout(pill);
    row->setContentsMargins(18, 12, 22, 12);
    row->setSpacing(10);
    // Both labels are handed back through the reference parameters and start empty: retranslate()
    // sets the wording and showList() the number.
    value = makeLabel(QString(), AppFonts::text(24, QFont::Bold), colour, QStringLiteral("statValue"));
    label = makeLabel(QString(), AppFonts::text(14, QFont::Medium), AppColors::textSecondary, QStringLiteral("statLabel"));
    row->addWidget(value, 0, Qt::AlignVCenter);
    row->addWidget(label, 0, Qt::AlignVCenter);
    return pill;
}

QLabel* heading(const QString& objectName) {
    return makeLabel(QString(), AppFonts::heading(20, QFont::Bold), AppColors::textStrong, objectName);
}

// Callers keep the returned shared pointer in their coroutine or lambda, so the service stays
// alive until the write ends, even if the screen does not.
std::shared_ptr<const DatabaseService> databaseOf(state::Container& container) {
    return container.read(databaseServiceProvider);
}

}  // namespace

PromotionsScreen::PromotionsScreen(state::Container& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_watch(container, this) {
    setObjectName(QStringLiteral("promotionsScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QScrollArea* scroll = CatalogueLook::scrollArea(Qt::Vertical);
    scroll->setObjectName(QStringLiteral("promotionsScroll"));
    outer->addWidget(scroll);
    auto* page = new QWidget;
    scroll->setWidget(page);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(32, 28, 32, 32);
    column->setSpacing(20);

    auto* header = new QHBoxLayout;
    m_title = makeLabel(QString(), AppFonts::heading(26, QFont::Bold), AppColors::textStrong,
                        QStringLiteral("promotionsTitle"));
    header->addWidget(m_title, 1);
    m_create = new QPushButton;
    m_create->setObjectName(QStringLiteral("createPromotionButton"));
    m_create->setIcon(materialIcon(MaterialIcon::add, Qt::white, 20));
    m_create->setCursor(Qt::PointingHandCursor);
    setButtonVariant(m_create, ButtonVariant::Primary);
    connect(m_create, &QPushButton::clicked, this, [this] { openNewPromotion(); });
    header->addWidget(m_create, 0, Qt::AlignVCenter);
    column->addLayout(header);

    m_loading = new QWidget;
    auto* loadingRow = new QHBoxLayout(m_loading);
    loadingRow->setContentsMargins(0, 80, 0, 80);
    loadingRow->addWidget(new Spinner, 0, Qt::AlignCenter);
    column->addWidget(m_loading);
    m_error = new ErrorView(QString());
    m_error->setObjectName(QStringLiteral("promotionsError"));
    m_error->offerRetry();
    // Retrying reads only the promotions again; the salon comes through its own watch and has no
    // error display here.
    connect(m_error, &ErrorView::retryRequested, this, [this] { readAgain(m_container, ownerPromotionsProvider); });
    m_error->hide();
    column->addWidget(m_error);

    m_data = new QWidget;
    m_data->setObjectName(QStringLiteral("promotionsData"));
    // The loading row is the only part left visible at first; showPromotions() then picks one of
    // the three areas on each delivery.
    m_data->hide();
    auto* data = new QVBoxLayout(m_data);
    data->setContentsMargins(0, 0, 0, 0);
    data->setSpacing(20);
    auto* counters = new QHBoxLayout;
    counters->setSpacing(12);
    counters->addWidget(statPill(QStringLiteral("activeCounter"), AppColors::success, m_activeValue, m_activeLabel));
    counters->addWidget(statPill(QStringLiteral("totalCounter"), AppColors::brandDeep, m_totalValue, m_totalLabel));
    counters->addStretch(1);
    data->addLayout(counters);

    auto* listHeader = new QHBoxLayout;
    m_listHeading = heading(QStringLiteral("promotionsListHeading"));
    listHeader->addWidget(m_listHeading, 1);
    m_showInactiveButton = new QPushButton;
    m_showInactiveButton->setObjectName(QStringLiteral("showInactiveButton"));
    m_showInactiveButton->setCursor(Qt::PointingHandCursor);
    setButtonVariant(m_showInactiveButton, ButtonVariant::Text);
    // Only the view changes: the list is rebuilt from the promotions already held, without another
    // read.
    connect(m_showInactiveButton, &QPushButton::clicked, this, [this] {
        m_showInactive = !m_showInactive;
        showList();
    });
    listHeader->addWidget(m_showInactiveButton, 0, Qt::AlignVCenter);
    data->addLayout(listHeader);
    m_list = new QVBoxLayout;
    m_list->setSpacing(16);
    data->addLayout(m_list);

    m_settingsHeading = heading(QStringLiteral("promotionsSettingsHeading"));
    data->addSpacing(8);
    data->addWidget(m_settingsHeading);
    m_loyalty = new SettingCard(MaterialIcon::stars, AppColors::brandTint, AppColors::brand, QStringLiteral("loyaltyCard"));
    m_aiPromos =
        new SettingCard(MaterialIcon::autoAwesome, AppColors::brandTint, AppColors::brand, QStringLiteral("aiPromoCard"));
    m_reviewReward = new SettingCard(MaterialIcon::rateReview, QColor(0xFFFBEB), kAmber, QStringLiteral("reviewCard"));
    for (SettingCard* card : {m_loyalty, m_aiPromos, m_reviewReward}) {
        // The cards have no value to show before a salon arrives, so showSettings() reveals them.
        card->hide();
        data->addWidget(card);
    }
    // A signal handler cannot wait for a coroutine, so the task is detached with a text that names
    // the work.
    connect(m_loyalty, &SettingCard::switched, this, [this](bool on) { async::detach(switchLoyalty(on), "Switching loyalty points"); });
    connect(m_aiPromos, &SettingCard::switched, this,
            [this](bool on) { async::detach(switchAiPromos(on), "Switching the smart discounts"); });
    connect(m_reviewReward, &SettingCard::switched, this,
            [this](bool on) { async::detach(switchReviewReward(on), "Switching the review reward"); });
    connect(m_loyalty, &SettingCard::configureClicked, this, [this] { openLoyaltyDialog(); });
    connect(m_aiPromos, &SettingCard::configureClicked, this, [this] { openAiPromoDialog(); });
    // Opened from its own button, the dialog does not force the reward on; switchReviewReward()
    // passes true when a link is missing.
    connect(m_reviewReward, &SettingCard::configureClicked, this, [this] { openReviewDialog(false); });
    column->addWidget(m_data);
    column->addStretch(1);

    // The order matters here: retranslate() dereferences the labels and cards built above, and the
    // watch callbacks fill the same widgets, so both must come after the layout is complete.
    retranslate();
    m_watch.watch(ownerSalonProvider, [this](const auto& salon) { showSalon(salon); });
    m_watch.watch(ownerPromotionsProvider, [this](const auto& promotions) { showPromotions(promotions); });
}

// Fixed texts are simply set again, but the cards and the setting values were translated when they
// were built, so the list and the settings are redrawn too. The m_title test keeps a language
// change from reaching labels that do not exist yet.
void PromotionsScreen::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange && m_title) {
        retranslate();
        showList();
        showSettings();
    }
    QWidget::changeEvent(event);
}

void PromotionsScreen::retranslate() {
    m_title->setText(i18n::tr("promotions_title"));
    m_create->setText(i18n::tr("promotions_create"));
    m_activeLabel->setText(i18n::tr("promotions_active"));
    m_totalLabel->setText(i18n::tr("promotions_total"));
    m_listHeading->setText(i18n::tr("promotions_my_promotions"));
    m_settingsHeading->setText(i18n::tr("promotions_settings"));
    m_loyalty->setTexts(i18n::tr("promo_loyalty_title"), i18n::tr("promo_loyalty_configure"));
    m_aiPromos->setTexts(i18n::tr("promo_ai_title"), i18n::tr("promo_ai_configure_percentages"));
    m_reviewReward->setTexts(i18n::tr("promotions_google_review_title"), i18n::tr("promotions_google_review_settings"));
}

void PromotionsScreen::showSalon(const state::AsyncValue<std::optional<SalonModel>>& salon) {
    // The last salon delivered stays in use through later failures.
    if (salon.hasValue()) m_salon = salon.value();
    // The list depends on the salon as well: its currency goes to the cards, and its
    // smart-discount switch decides whether the automatic group appears.
    showList();
    showSettings();
}

// Exactly one of the loading row, the error and the data is shown. An error takes precedence over
// a value, and loading means that there is neither.
void PromotionsScreen::showPromotions(const state::AsyncValue<QList<PromotionModel>>& promotions) {
    const bool failed = promotions.hasError();
    const bool loading = !failed && !promotions.hasValue();
    m_loading->setVisible(loading);
    m_error->setVisible(failed);
    m_data->setVisible(!failed && !loading);
    if (failed) m_error->setMessage(ErrorView::failure(promotions.error()->message()));
    m_promotions = promotions.valueOr({});
    showList();
}

void PromotionsScreen::showList() {
    // Until a salon is known, smart discounts count as off, so automatic promotions are counted
    // but not grouped.
    const PromotionListView view =
        PromotionListView::build(m_promotions, m_showInactive, m_salon && m_salon->aiPromosEnabled());
    m_activeValue->setText(QString::number(view.liveCount));
    m_totalValue->setText(QString::number(view.total));
    m_showInactiveButton->setVisible(view.showInactiveButton);
    m_showInactiveButton->setText(m_showInactive
                                      ? i18n::tr("promotions_hide_inactive")
                                      : i18n::tr("promotions_show_inactive", {{"n", QString::number(view.hiddenCount)}}));
    m_showInactiveButton->setIcon(materialIcon(m_showInactive ? MaterialIcon::visibilityOff : MaterialIcon::visibility,
                                               AppColors::brand, 18));

    // The groups and cards are built anew on each call. Whatever must outlast a redraw, such as a
    // collapsed group or a write in progress, is therefore kept in m_collapsed and m_busy and not
    // in the widgets.
    CatalogueLook::clear(m_list);
    if (view.saysNone()) {
        m_list->addWidget(CatalogueLook::emptyState(MaterialIcon::localOffer, i18n::tr("promotions_none"),
                                                    QStringLiteral("noPromotions")));
        return;
    }
    if (!view.automatic.isEmpty()) addGroup(kAiGroup, view.automatic);
    if (!view.manual.isEmpty()) addGroup(kManualGroup, view.manual);
}

void PromotionsScreen::addGroup(const QString& key, const QList<PromotionModel>& promotions) {
    const bool automatic = key == kAiGroup;
    auto* group = new CollapsibleCard(automatic ? i18n::tr("promotions_group_ai") : i18n::tr("promotions_group_manual"));
    group->setObjectName(QStringLiteral("promotionGroup_") + key);
    const QColor colour = automatic ? AppColors::brand : kManualBlue;
    group->setLeading(new IconBadge(materialIcon(automatic ? MaterialIcon::autoAwesome : MaterialIcon::person, colour, 20),
                                    colour, 20, 8, 10));
    group->addHeaderWidget(CatalogueLook::badge(QString::number(promotions.size()), colour,
                                                AppColors::withAlpha(colour, 0.12), QStringLiteral("groupCount")));
    // The remembered state is restored before the signal is connected, so that restoring it does
    // not run the handler below.
    group->setCollapsed(m_collapsed.contains(key));
    connect(group, &CollapsibleCard::collapsedChanged, this, [this, key](bool collapsed) {
        if (collapsed) m_collapsed.insert(key);
        else m_collapsed.remove(key);
    });

    auto* gridHolder = new QWidget;
    auto* grid = new QGridLayout(gridHolder);
    grid->setContentsMargins(0, 4, 0, 4);
    grid->setSpacing(16);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    // Promotions can be delivered before the salon, so the cards fall back on the default
    // currency; showSalon() redraws them once the salon is there.
    const QString currency = m_salon ? m_salon->currency() : CurrencyHelper::defaultCurrency;
    for (int i = 0; i < promotions.size(); ++i) {
        const PromotionModel& promotion = promotions.at(i);
        // The handlers keep their own copy of the id, because the reference points into a list
        // that may be gone by the time a card is clicked.
        const QString id = promotion.id();
        // A card rebuilt while its promotion is being written is told so here and does not come
        // back as if it were idle.
        auto* card = new PromotionCard(promotion, currency, m_busy.contains(id));
        connect(card, &PromotionCard::switched, this,
                [this, id](bool on) { async::detach(switchPromotion(id, on), "Switching a promotion"); });
        connect(card, &PromotionCard::deleteRequested, this,
                [this, id] { async::detach(deletePromotion(id), "Deleting a promotion"); });
        // Two cards to a row: index 5 lands in row 2, column 1, counting from zero.
        grid->addWidget(card, i / 2, i % 2);
    }
    group->bodyLayout()->addWidget(gridHolder);
    m_list->addWidget(group);
}

// Puts every switch at the value stored in the salon. This also undoes a switch the owner moved
// when the write failed or was given up.
void PromotionsScreen::showSettings() {
    for (SettingCard* card : {m_loyalty, m_aiPromos, m_reviewReward}) card->setVisible(m_salon.has_value());
    if (!m_salon) return;
    const bool loyalty = m_salon->rewardPointsEnabled();
    m_loyalty->setValue(loyalty, loyalty ? i18n::tr("promo_loyalty_active") : i18n::tr("promo_loyalty_inactive"));
    const bool ai = m_salon->aiPromosEnabled();
    m_aiPromos->setValue(ai, ai ? i18n::tr("promo_ai_subtitle_on") : i18n::tr("promo_ai_subtitle_off"));
    // The map is read through ReviewRewardSettings, so the switch and the percentage in the text
    // come from the same parsed settings.
    const ReviewRewardSettings review = ReviewRewardSettings::read(m_salon->googleReviewReward());
    m_reviewReward->setValue(review.enabled,
                             review.enabled ? i18n::tr("promo_google_active", {{"n", QString::number(review.discountPercent)}})
                                            : i18n::tr("promo_google_inactive"));
}

void PromotionsScreen::openNewPromotion() {
    if (!m_salon) return;
    const std::shared_ptr<const DatabaseService> db = databaseOf(m_container);
    state::Container* container = &m_container;
    // The list is invalidated only after the write has succeeded. An error from addPromotion
    // passes through to the dialog, which stays open and shows the reason. The lambda holds the
    // container and not the screen, since the container is all it needs after the wait.
    const PromotionDialog::Publish publish = [db, container](PromotionModel promotion) -> QCoro::Task<> {
        QCoro::Task<> adding = db->addPromotion(std::move(promotion));
        co_await std::move(adding);
        container->invalidate(ownerPromotionsProvider);
    };
    // The form takes the id and services of the salon as it is now; a salon delivered while the
    // dialog is open does not change it.
    const PromotionForm form(m_salon->id(), m_salon->services());
    const QString currency = m_salon->currency();
    const std::function<QWidget*(DialogHandle<>)> body = [form, currency, publish](DialogHandle<> handle) {
        return new PromotionDialog(form, currency, publish, async::Clock::instance(), handle);
    };
    async::detach(showDesktopDialog<>(window(), i18n::tr("promotions_new"), body, kPromotionDialogWidth),
                  "Showing the new-promotion dialog");
}

void PromotionsScreen::openLoyaltyDialog() {
    if (!m_salon) return;
    const std::shared_ptr<const DatabaseService> db = databaseOf(m_container);
    const QString salonId = m_salon->id();
    const Map stored = m_salon->loyaltyConfig();
    // One snapshot of the stored map serves twice: it fills the dialog, and the edited settings
    // are written over it. A write that fails throws to the dialog, which called save.
    const LoyaltyDialog::Save save = [db, salonId, stored](LoyaltySettings settings) -> QCoro::Task<> {
        QCoro::Task<> writing = db->updateSalonField(salonId, QStringLiteral("loyaltyConfig"), settings.writtenOver(stored));
        co_await std::move(writing);
    };
    const std::function<QWidget*(DialogHandle<bool>)> body = [stored, save](DialogHandle<bool> handle) {
        return new LoyaltyDialog(LoyaltySettings::read(stored), save, handle);
    };
    QPointer<QWidget> window = this->window();
    // This lambda captures nothing and takes its arguments by value on purpose. It is destroyed
    // when openLoyaltyDialog() returns, while the coroutine is still waiting for the dialog;
    // parameters are copied into the coroutine's own frame, but captures would be lost with the
    // lambda.
    const auto run = [](QPointer<QWidget> window, QString title, std::function<QWidget*(DialogHandle<bool>)> body)
        -> QCoro::Task<> {
        QCoro::Task<std::optional<bool>> showing = showDesktopDialog<bool>(window, title, body, kLoyaltyDialogWidth);
        const std::optional<bool> saved = co_await std::move(showing);
        // An empty or false answer means nothing was saved, so no message appears. The window is
        // tested because it may have been destroyed while the dialog was open.
        if (saved == true && window)
            showFloatingMessage(window, async::Clock::instance(), i18n::tr("promo_loyalty_config_saved"),
                                AppColors::success);
    };
    async::detach(run(window, i18n::tr("promo_loyalty_dialog_title"), body), "Showing the loyalty settings");
}

void PromotionsScreen::openAiPromoDialog() {
    if (!m_salon) return;
    const std::shared_ptr<const DatabaseService> db = databaseOf(m_container);
    const QString salonId = m_salon->id();
    const Map stored = m_salon->aiPromoConfig();
    // The sync starts only after the percentages are stored, as a failed write throws before
    // reaching it. It is detached, so the dialog's save ends without waiting for the server.
    const AiPromoDialog::Save save = [db, salonId, stored](AiPromoSettings settings) -> QCoro::Task<> {
        QCoro::Task<> writing = db->updateSalonField(salonId, QStringLiteral("aiPromoConfig"), settings.writtenOver(stored));
        co_await std::move(writing);
        // The server brings the automatic promotions in line; its answer changes nothing here.
        async::detach(syncAiPromosNow(), "Syncing the automatic promotions");
    };
    const std::function<QWidget*(DialogHandle<bool>)> body = [stored, save](DialogHandle<bool> handle) {
        return new AiPromoDialog(AiPromoSettings::read(stored), save, handle);
    };
    async::detach(showDesktopDialog<bool>(window(), i18n::tr("promo_ai_configure_percentages"), body, kAiPromoDialogWidth),
                  "Showing the smart discounts' percentages");
}

// forceEnable is handed to the dialog as it is: false from the configure button, true when the
// owner tried to switch the reward on without a usable link.
void PromotionsScreen::openReviewDialog(bool forceEnable) {
    if (!m_salon) return;
    const std::shared_ptr<const DatabaseService> db = databaseOf(m_container);
    const QString salonId = m_salon->id();
    const Map stored = m_salon->googleReviewReward();
    const ReviewRewardDialog::Save save = [db, salonId, stored](ReviewRewardSettings settings) -> QCoro::Task<> {
        QCoro::Task<> writing = db->updateGoogleReviewReward(salonId, settings.writtenOver(stored));
        co_await std::move(writing);
    };
    const std::function<QWidget*(DialogHandle<bool>)> body = [stored, forceEnable, save](DialogHandle<bool> handle) {
        return new ReviewRewardDialog(ReviewRewardSettings::read(stored), forceEnable, save, handle);
    };
    async::detach(showDesktopDialog<bool>(window(), i18n::tr("promotions_google_review_dialog_title"), body,
                                          kReviewDialogWidth),
                  "Showing the review reward's settings");
}

// Whatever is needed after the wait is taken beforehand: the id by value, the service as a shared
// pointer and the container by address. Only self tells whether the screen's members may still be
// used.
QCoro::Task<> PromotionsScreen::switchPromotion(QString promotionId, bool on) {
    QPointer<PromotionsScreen> self(this);
    const std::shared_ptr<const DatabaseService> db = databaseOf(m_container);
    state::Container* container = &m_container;
    // The cards on screen are disabled directly, without a redraw. The entry in m_busy covers
    // cards built later, should a new delivery redraw the list before the write ends.
    m_busy.insert(promotionId);
    for (PromotionCard* card : findChildren<PromotionCard*>())
        if (card->promotionId() == promotionId) card->setEnabled(false);
    try {
        QCoro::Task<> writing = db->togglePromotionActive(promotionId, on);
        co_await std::move(writing);
        // This goes through the local pointer and not m_container, so the list is refreshed for
        // other readers even when the screen is gone.
        container->invalidate(ownerPromotionsProvider);
    } catch (const std::exception& e) {
        if (self) showFailure(i18n::key("common_save_failed"), e);
    }
    // From here on members are used, so the coroutine ends if the screen was destroyed during the
    // write.
    if (!self) co_return;
    m_busy.remove(promotionId);
    showList();  // the stored value, enabled again
}

// Asks first, then follows the same course as switchPromotion(): mark busy, write, invalidate,
// report, redraw.
QCoro::Task<> PromotionsScreen::deletePromotion(QString promotionId) {
    QPointer<PromotionsScreen> self(this);
    const std::shared_ptr<const DatabaseService> db = databaseOf(m_container);
    state::Container* container = &m_container;
    QCoro::Task<std::optional<bool>> asking =
        showConfirmDialog(window(), i18n::tr("promotions_delete_confirm"), i18n::tr("promotions_delete_desc"),
                          i18n::tr("common_cancel"), i18n::tr("common_delete"), true);
    const std::optional<bool> confirmed = co_await std::move(asking);
    // Comparing the optional with true treats a refusal and an empty answer alike. Nothing has
    // been marked busy yet, so there is nothing to undo.
    if (confirmed != true || !self) co_return;
    // The mark must be set before the redraw, because addGroup() reads m_busy while it builds the
    // cards.
    m_busy.insert(promotionId);
    showList();
    try {
        QCoro::Task<> deleting = db->deletePromotion(promotionId);
        co_await std::move(deleting);
        container->invalidate(ownerPromotionsProvider);
    } catch (const std::exception& e) {
        if (self) showFailure(i18n::key("promotions_delete_failed"), e);
    }
    if (!self) co_return;
    // The mark is removed after a failure too; otherwise the card would stay busy on each later
    // redraw.
    m_busy.remove(promotionId);
    showList();
}

// Runs one setting's write for the three switches, with the card busy meanwhile. Taking write by
// value matters: the copy lives in this coroutine's frame, so the captures of a lambda that is
// itself a coroutine, as in switchAiPromos(), last until the write ends. Errors stop here and are
// shown to the owner; callers are not told of them.
QCoro::Task<> PromotionsScreen::writeSetting(SettingCard* card, std::function<QCoro::Task<>()> write) {
    QPointer<PromotionsScreen> self(this);
    card->setBusy(true);
    bool failed = false;
    try {
        QCoro::Task<> writing = write();
        co_await std::move(writing);
    } catch (const std::exception& e) {
        failed = true;
        if (self) showFailure(i18n::key("common_save_failed"), e);
    }
    // The card belongs to the screen, so it must not be touched once the screen is gone.
    if (!self) co_return;
    card->setBusy(false);
    // Written, the live salon brings the new value; failed, the card shows the stored one again.
    if (failed) showSettings();
}

QCoro::Task<> PromotionsScreen::switchLoyalty(bool on) {
    if (!m_salon) co_return;
    const std::shared_ptr<const DatabaseService> db = databaseOf(m_container);
    const QString salonId = m_salon->id();
    // A plain lambda is enough: it hands on the task of the single database call, and
    // writeSetting() awaits it.
    const std::function<QCoro::Task<>()> write = [db, salonId, on] {
        return db->updateSalonField(salonId, QStringLiteral("rewardPointsEnabled"), on);
    };
    QCoro::Task<> writing = writeSetting(m_loyalty, write);
    co_await std::move(writing);
}

// Switching on asks for confirmation and ends with a sync; switching off goes straight to the
// write and does neither.
QCoro::Task<> PromotionsScreen::switchAiPromos(bool on) {
    if (!m_salon) co_return;
    QPointer<PromotionsScreen> self(this);
    const std::shared_ptr<const DatabaseService> db = databaseOf(m_container);
    const QString salonId = m_salon->id();
    if (on) {
        // The card is busy while the question is open, since the switch has moved but nothing is
        // decided yet.
        m_aiPromos->setBusy(true);
        QCoro::Task<std::optional<bool>> asking =
            showConfirmDialog(window(), i18n::tr("promo_ai_title"), i18n::tr("promo_ai_dialog_body"),
                              i18n::tr("common_cancel"), i18n::tr("promo_ai_turn_on"));
        const std::optional<bool> confirmed = co_await std::move(asking);
        if (!self) co_return;
        // Released on both answers: a refusal ends here, and writeSetting() marks the card busy
        // again for the write itself.
        m_aiPromos->setBusy(false);
        if (confirmed != true) {
            showSettings();  // back to the stored value: nothing was written
            co_return;
        }
    }
    const std::function<QCoro::Task<>()> write = [db, salonId, on]() -> QCoro::Task<> {
        // A failed write throws past the sync, so the server is not asked to create promotions for
        // a switch that was not stored.
        QCoro::Task<> switching = db->setAiPromotionsActive(salonId, on);
        co_await std::move(switching);
        // The server creates or refreshes the automatic promotions; its answer changes nothing here.
        if (on) async::detach(syncAiPromosNow(), "Syncing the automatic promotions");
    };
    QCoro::Task<> writing = writeSetting(m_aiPromos, write);
    co_await std::move(writing);
}

QCoro::Task<> PromotionsScreen::switchReviewReward(bool on) {
    if (!m_salon) co_return;
    const std::shared_ptr<const DatabaseService> db = databaseOf(m_container);
    const QString salonId = m_salon->id();
    // Works on a copy of the stored map and changes only its enabled entry, so the link, the
    // percentage and other entries are written back as they were.
    Map reward = m_salon->googleReviewReward();
    // The link is checked only when switching on; a reward without one can still be switched off.
    if (on && !ReviewRewardSettings::isHttpsLink(ReviewRewardSettings::read(reward).googleMapsUrl)) {
        // Without a usable link the reward cannot go on: the dialog asks for it and switches it on.
        showSettings();
        // The switch is back at its stored position by now, so the card is right even if the owner
        // closes the dialog without saving.
        openReviewDialog(true);
        co_return;
    }
    reward[QStringLiteral("enabled")] = on;
    const std::function<QCoro::Task<>()> write = [db, salonId, reward] {
        return db->updateGoogleReviewReward(salonId, reward);
    };
    QCoro::Task<> writing = writeSetting(m_reviewReward, write);
    co_await std::move(writing);
}

// key names a translated text with a place for the code, the only part of the error the owner
// sees. Callers check that the screen still exists first, because the message is attached to its
// window.
void PromotionsScreen::showFailure(const char* key, const std::exception& error) {
    showFloatingMessage(window(), async::Clock::instance(),
                        i18n::tr(key, {{"code", async::asCloudError(error).code()}}), AppColors::danger);
}
