/*
 * Shows the payments section of the owner's salon, driven by two watched values. The salon decides
 * between the loading, failure, location and account pages; the payment account fills the status,
 * support and deposit cards of the last one. showSalon() keeps the salon in m_salon, which
 * placeDepositCards() needs beside the account. refresh() and onboard() run detached, share m_busy
 * so that one excludes the other, and report by floating message. They don't alter the account
 * shown: a new state comes back through the watches.
 */
#include "app/ui/payments/stripe_connect_screen.h"

#include "app/core/providers/connect_account_provider.h"
#include "app/core/providers/salon_providers.h"
#include "app/core/providers/service_providers.h"
#include "app/core/services/connect_account_service.h"
#include "app/core/services/failure_text.h"
#include "app/core/services/geocoding_service.h"
#include "app/core/services/translate.h"
#include "app/core/utils/whatsapp_link.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/floating_message.h"
#include "app/ui/kit/error_view.h"
#include "app/ui/kit/load_pages.h"
#include "app/ui/kit/material_icon.h"
#include "app/ui/kit/url_opener.h"
#include "app/ui/payments/connect_status_card.h"
#include "app/ui/payments/deposit_cards.h"
#include "app/ui/payments/location_gate.h"
#include "app/ui/services/catalogue_look.h"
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
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The numbers follow the order in which the constructor adds the pages after those LoadPages has
// of its own, so the two orders must change together.
enum Page { locationIndex = LoadPages::firstOwnPage, accountIndex };
constexpr int kContentWidth = 720;

// The introduction's card, on the brand's green gradient.
class GradientCard : public QWidget {
public:
    GradientCard() { setObjectName(QStringLiteral("introCard")); }

protected:
    // The gradient is laid from corner to corner of the current size, so it stretches with the
    // card. The corners outside the 14 pixel radius are left unpainted and show the page behind.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
        gradient.setColorAt(0, AppColors::brand);
        gradient.setColorAt(1, AppColors::brandInk);
        QPainterPath card;
        card.addRoundedRect(QRectF(rect()), 14, 14);
        painter.fillPath(card, gradient);
    }
};

// A floating message's text for a failure: "Erreur: " and what failed, as a sentence of the
// interface language; the failure itself goes to the log.
QString errorDetail(const QString& whatFailed, const std::exception& e) {
    failure_text::log(QStringLiteral("Payments"), whatFailed, e);
    return i18n::tr("stripe_connect.error_detail", {{"message", failure_text::sentence(e)}});
}

}  // namespace

StripeConnectScreen::StripeConnectScreen(state::Container& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_watch(container, this) {
    setObjectName(QStringLiteral("stripeConnectScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_pages = new LoadPages;
    outer->addWidget(m_pages);
    m_pages->errorView()->setObjectName(QStringLiteral("paymentsError"));
    // Stays empty until showSalon() finds a salon without a position and puts a LocationGate in
    // it.
    m_locationPage = new QWidget;
    auto* locationLayout = new QVBoxLayout(m_locationPage);
    locationLayout->setContentsMargins(0, 0, 0, 0);
    m_pages->addWidget(m_locationPage);
    m_pages->addWidget(accountPage());
    // Needs the labels that accountPage() has just made.
    retranslate();

    // Once, when the section is first shown: the server side refreshes the stored state.
    async::detach(syncStatusSilently(), "Refreshing the payment account's state");
    // The watches are set up after the pages because their callbacks use the page stack, the
    // status card and the support card.
    m_watch.watch(ownerSalonProvider, [this](const auto& salon) { showSalon(salon); });
    m_watch.watch(ownerConnectAccountProvider, [this](const auto& account) { showAccount(account); });
}

// Builds the page and sets the members that retranslate() and showAccount() use later. It starts
// in the loading state, with the support card hidden, until an account is reported.
QWidget* StripeConnectScreen::accountPage() {
    QScrollArea* scroll = CatalogueLook::scrollArea(Qt::Vertical);
    scroll->setObjectName(QStringLiteral("paymentsPage"));
    auto* page = new QWidget;
    auto* centring = new QHBoxLayout(page);
    centring->setContentsMargins(32, 28, 32, 24);
    auto* content = new QWidget;
    content->setMaximumWidth(kContentWidth);
    // Beyond its maximum width the content stays centred: with 1000 pixels between the margins,
    // the 720 pixel column has 140 on each side.
    centring->addWidget(content, 1);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    m_title = makeLabel(QString(), AppFonts::heading(26, QFont::Bold), AppColors::textStrong, QStringLiteral("paymentsTitle"));
    column->addWidget(m_title);
    column->addWidget(introCard());
    m_status = new ConnectStatusCard;
    connect(m_status, &ConnectStatusCard::refreshRequested, this, [this] { async::detach(refresh(), "Refreshing the payment account"); });
    connect(m_status, &ConnectStatusCard::onboardRequested, this, [this] { async::detach(onboard(), "Asking for the onboarding link"); });
    // A retry concerns the failed read, not the account service, so it only invalidates the
    // provider and leaves m_busy alone.
    connect(m_status, &ConnectStatusCard::retryRequested, this, [this] { m_container.invalidate(ownerConnectAccountProvider); });
    column->addWidget(m_status);
    m_support = supportCard();
    column->addWidget(m_support);
    // A place held between the support card and the stretch; placeDepositCards() fills and empties
    // it as the account changes.
    m_depositsColumn = new QVBoxLayout;
    m_depositsColumn->setSpacing(16);
    column->addLayout(m_depositsColumn);
    column->addStretch(1);
    scroll->setWidget(page);
    m_status->showLoading();
    m_support->hide();
    return scroll;
}

QWidget* StripeConnectScreen::introCard() {
    auto* card = new GradientCard;
    auto* line = new QHBoxLayout(card);
    line->setContentsMargins(22, 20, 22, 20);
    line->setSpacing(16);
    auto* icon = new QLabel;
    icon->setPixmap(materialPixmap(MaterialIcon::creditCard, Qt::white, 30));
    icon->setFixedSize(52, 52);
    icon->setAlignment(Qt::AlignCenter);
    // Alpha runs from 0 to 255 in a Qt style sheet, so 40 is a white veil of about 16% over the
    // gradient.
    icon->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 40); border-radius: 12px;"));
    line->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    m_introTitle = makeLabel(QString(), AppFonts::text(17, QFont::Bold), Qt::white, QStringLiteral("introTitle"));
    texts->addWidget(m_introTitle);
    m_introBody = makeLabel(QString(), AppFonts::text(13), QColor(255, 255, 255, 225), QStringLiteral("introBody"));
    m_introBody->setWordWrap(true);
    texts->addWidget(m_introBody);
    line->addLayout(texts, 1);
    return card;
}

QWidget* StripeConnectScreen::supportCard() {
    using namespace PaymentsLook;
    auto* card = new CardFrame(CardStyle{.radius = 12, .fill = kAmberPale, .border = kAmberBorder});
    card->setObjectName(QStringLiteral("supportCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->setSpacing(14);
    auto* icon = new QLabel;
    icon->setPixmap(materialPixmap(MaterialIcon::supportAgent, kAmber, 28));
    icon->setFixedSize(36, 36);
    header->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_supportTitle = makeLabel(QString(), AppFonts::text(15, QFont::DemiBold), AppColors::textStrong, QStringLiteral("supportTitle"));
    texts->addWidget(m_supportTitle);
    m_supportBody = makeLabel(QString(), AppFonts::text(13), AppColors::text, QStringLiteral("supportBody"));
    m_supportBody->setWordWrap(true);
    texts->addWidget(m_supportBody);
    header->addLayout(texts, 1);
    column->addLayout(header);
    m_supportButton = new QPushButton;
    m_supportButton->setObjectName(QStringLiteral("supportButton"));
    m_supportButton->setMinimumHeight(42);
    m_supportButton->setCursor(Qt::PointingHandCursor);
    m_supportButton->setIcon(materialIcon(MaterialIcon::chat, Qt::white, 18));
    // darker(110) divides the brightness by 1.1, which gives the hover colour a slightly deeper
    // tone of the same green.
    m_supportButton->setStyleSheet(
        // Centred as keepIconWithText does.
        QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 10px; font-weight: 600;"
                       " text-align: center; }"
                       "QPushButton:hover { background: %2; }")
            .arg(AppColors::whatsapp.name(), AppColors::whatsapp.darker(110).name()));
    connect(m_supportButton, &QPushButton::clicked, this, [this] { contactSupport(); });
    column->addWidget(m_supportButton);
    return card;
}

// Covers only the texts this screen owns; the location form and the deposit cards handle the
// language change in their own changeEvent().
void StripeConnectScreen::retranslate() {
    m_title->setText(i18n::tr("stripe_connect.title"));
    m_introTitle->setText(i18n::tr("stripe_connect.intro_title"));
    m_introBody->setText(i18n::tr("stripe_connect.intro_body"));
    m_supportTitle->setText(i18n::tr("stripe_connect.support_title"));
    m_supportBody->setText(i18n::tr("stripe_connect.support_body"));
    m_supportButton->setText(i18n::tr("stripe_connect.support_cta"));
    // The failure page holds a finished sentence, so the error is read from the provider again and
    // put into the new language.
    if (m_pages->showsFailure()) {
        const auto salon = m_container.read(ownerSalonProvider);
        if (salon.hasError()) m_pages->showFailure(failure_text::sentence(*salon.error()));
    }
}

void StripeConnectScreen::changeEvent(QEvent* event) {
    // m_pages stands for the whole content: without it there are no labels to fill.
    if (event->type() == QEvent::LanguageChange && m_pages) retranslate();
    QWidget::changeEvent(event);
}

// Picks the page for each state of the salon. An error counts only when no value came with it;
// otherwise the value at hand goes on being shown.
void StripeConnectScreen::showSalon(const state::AsyncValue<std::optional<SalonModel>>& salon) {
    if (salon.hasError() && !salon.hasValue()) {
        m_pages->showFailure(failure_text::sentence(*salon.error()));
        return;
    }
    // A salon still loading and an answer without a salon both come out empty here, and both show
    // the loading page.
    const std::optional<SalonModel> value = salon.valueOr(std::nullopt);
    if (!value) {
        m_salon.reset();
        m_pages->showLoading();
        return;
    }
    m_salon = value;
    // One coordinate without the other counts as no position.
    if (!value->latitude() || !value->longitude()) {
        // The form stays while the salon still lacks its position, keeping what was typed.
        if (!m_gate || m_gateSalonId != value->id()) {
            // A form made for another salon goes at once, with what was typed in it; on the first
            // pass the pointer is null and the delete does nothing.
            delete m_gate;
            const std::shared_ptr<const DatabaseService> db = m_container.read(databaseServiceProvider);
            const QString salonId = value->id();
            // Shared because std::function needs a callable that can be copied; the form's lookup
            // function keeps the service alive.
            const auto geocoding = std::make_shared<GeocodingService>();
            // The write captures the id by value, so this form stores to the salon it was made
            // for, whatever m_salon holds later.
            m_gate = new LocationGate([geocoding](QString text) { return geocoding->locate(std::move(text)); },
                                      [db, salonId](firestore::Map keys) { return db->updateSalon(salonId, std::move(keys)); });
            m_gateSalonId = salonId;
            m_locationPage->layout()->addWidget(m_gate);
        }
        m_pages->setCurrentIndex(locationIndex);
        return;
    }
    if (m_gate) {
        // deleteLater() waits for the event loop, so a form in the middle of a call is not
        // destroyed under it. Clearing the pointer now lets a later loss of the position make a
        // new form.
        m_gate->deleteLater();
        m_gate = nullptr;
        m_gateSalonId.clear();
    }
    m_pages->setCurrentIndex(accountIndex);
}

void StripeConnectScreen::showAccount(const state::AsyncValue<ConnectAccount>& account) {
    // A read that has not answered yet, or failed, says so: it is not an account left unconnected.
    if (!account.hasValue()) {
        if (account.hasError()) m_status->showError(*account.error());
        else m_status->showLoading();
        m_support->hide();
        placeDepositCards(ConnectAccount{});
        return;
    }
    // From here a value is at hand, so an error that came along with it is not shown.
    const ConnectAccount value = account.value();
    m_status->showAccount(value);
    // The same flag rules both: while charges are off the owner sees the support card, and once
    // they are on, the deposit cards if the salon is known.
    m_support->setVisible(!value.chargesEnabled);
    placeDepositCards(value);
}

// Can be called for every account update. Given cards made for salon A, another update for A with
// charges on changes nothing, one with charges off removes them, and one while m_salon is B
// replaces them with cards for B.
void StripeConnectScreen::placeDepositCards(const ConnectAccount& account) {
    const QString salonId = m_salon ? m_salon->id() : QString();
    const bool wanted = account.chargesEnabled && !salonId.isEmpty();
    // m_cartDeposit speaks for both cards, which are made and deleted together. Both pointers must
    // be cleared after the delete, since the next test takes a set pointer for cards that exist.
    if (m_cartDeposit && (!wanted || salonId != m_depositsSalonId)) {
        delete m_cartDeposit;
        delete m_noShowDeposit;
        m_cartDeposit = nullptr;
        m_noShowDeposit = nullptr;
    }
    // Made once from the stored values; later snapshots leave what is typed as it is.
    if (!wanted || m_cartDeposit) return;
    const std::shared_ptr<const DatabaseService> db = m_container.read(databaseServiceProvider);
    // Each card gets its own copy of this function, bound to the present salon's id.
    const PaymentsLook::SalonWrite write = [db, salonId](firestore::Map keys) {
        return db->updateSalon(salonId, std::move(keys));
    };
    async::Clock& clock = async::Clock::instance();
    // m_salon is set here, since wanted requires an id and only a kept salon gives one.
    m_cartDeposit =
        new CartDepositCard(m_salon->currency(), account.cartDepositThreshold, account.cartDepositAmount, write, clock);
    m_noShowDeposit = new NoShowDepositCard(account.noShowDepositRate, write, clock);
    m_depositsColumn->addWidget(m_cartDeposit);
    m_depositsColumn->addWidget(m_noShowDeposit);
    // Remembered so that the next call can tell whether the cards belong to the salon then shown.
    m_depositsSalonId = salonId;
}

// Leaves m_busy alone, so the card's buttons stay usable during this first refresh. It touches no
// member after the await, which is why it needs no QPointer to the screen.
QCoro::Task<> StripeConnectScreen::syncStatusSilently() {
    try {
        QCoro::Task<> refreshing = ConnectAccountService().refreshStatus();
        co_await std::move(refreshing);
    } catch (const std::exception&) {
        // Silent: the page shows the stored state either way.
    }
}

QCoro::Task<> StripeConnectScreen::refresh() {
    // Tests the flag that onboard() also sets, so a refresh asked for while the link is being
    // fetched is dropped, not queued.
    if (m_busy) co_return;
    QPointer<StripeConnectScreen> self(this);
    setBusy(true);
    // Only filled on failure. The message waits until the screen is known to exist and its buttons
    // are free again.
    std::optional<QString> failure;
    try {
        QCoro::Task<> refreshing = ConnectAccountService().refreshStatus();
        co_await std::move(refreshing);
    } catch (const std::exception& e) {
        // errorDetail() uses no member of the screen, so the failure is logged even when the
        // screen has been closed meanwhile.
        failure = errorDetail(QStringLiteral("the account's status was not refreshed"), e);
    }
    if (!self) co_return;
    setBusy(false);
    // The new state arrives through the salon document, not through this answer.
    showFloatingMessage(window(), async::Clock::instance(), failure.value_or(i18n::tr("stripe_connect.refreshed")));
}

// Asks for the onboarding link and opens it outside the screen. The handlers run from the specific
// to the general: std::exception placed first would catch the others too, and their own messages
// would be lost.
QCoro::Task<> StripeConnectScreen::onboard() {
    if (m_busy) co_return;
    QPointer<StripeConnectScreen> self(this);
    setBusy(true);
    // Stays empty when the link opened, and then no message is shown.
    std::optional<QString> message;
    // A default QColor is invalid; only the handler for a cloud error sets a real one.
    QColor colour;
    try {
        QCoro::Task<QUrl> asking = ConnectAccountService().onboardingLink();
        const QUrl link = co_await std::move(asking);
        if (!openUrl(link)) message = i18n::tr("stripe_connect.launch_failed");
    } catch (const OnboardingLinkError& e) {
        // The answer held no link that may be opened: nothing the owner can act on but a retry.
        failure_text::log(QStringLiteral("Payments"), QStringLiteral("no onboarding link"), e);
        message = i18n::tr("stripe_connect.error_detail", {{"message", i18n::tr("stripe_connect.no_link")}});
    } catch (const async::CloudError& e) {
        // The server's own message is written for its log, in one language: the owner reads the
        // sentence of its code.
        failure_text::log(QStringLiteral("Payments"), QStringLiteral("no onboarding link"), e);
        message = failure_text::sentence(e, i18n::key("stripe_connect.provider_error"));
        colour = AppColors::danger;
    } catch (const std::exception& e) {
        message = errorDetail(QStringLiteral("no onboarding link"), e);
    }
    // The screen may have been destroyed during the await, so this test precedes the use of its
    // members and window.
    if (!self) co_return;
    setBusy(false);
    if (message) showFloatingMessage(window(), async::Clock::instance(), *message, colour);
}

// The chat opens with a message in the interface language. A link that could not be made and one
// that could not be opened end in the same message; *link is read only once it is known to hold a
// value.
void StripeConnectScreen::contactSupport() {
    const std::optional<QUrl> link = supportChatUrl(i18n::tr("stripe_connect.support_message"));
    if (!link || !openUrl(*link))
        showFloatingMessage(window(), async::Clock::instance(), i18n::tr("stripe_connect.whatsapp_failed"));
}

// Keeps the flag that turns away a second call and the state of the card's buttons in step, so the
// flag should be changed only through here.
void StripeConnectScreen::setBusy(bool busy) {
    m_busy = busy;
    m_status->setBusy(busy);
}
