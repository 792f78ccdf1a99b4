/*
 * Builds the settings page as a scrolling column of cards and keeps it in step with the user and
 * locale providers. The cards are created without texts; retranslate fills these in at
 * construction and again on each language change, while showUser and showLanguage write the data
 * that the providers deliver. The password reset and the account deletion run as detached
 * coroutines, which may still be waiting when the screen is destroyed, so they check a QPointer
 * before touching it again. m_user supplies the address for the reset, and m_deleting blocks a
 * second deletion.
 */
#include "app/ui/settings/settings_screen.h"

#include "app/core/providers/auth_providers.h"
#include "app/core/providers/locale_provider.h"
#include "app/core/services/translate.h"
#include "app/ui/kit/busy_button.h"
#include "app/ui/kit/chip.h"
#include "app/ui/kit/confirm_dialog.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/floating_message.h"
#include "app/ui/kit/flow_layout.h"
#include "app/ui/kit/icon_text_button.h"
#include "app/ui/kit/material_icon.h"
#include "app/ui/services/catalogue_look.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/style_roles.h"
#include "platform/async/clock.h"
#include "platform/async/detach.h"
#include "platform/state/container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// One selectable language: the locale code passed to setLocale, the flag shown on its chip and the
// translation key of its name.
struct Language {
    const char* code;
    const char* flag;  // UTF-8
    const char* labelKey;
};
// The order here is the order of the chips. retranslate and showLanguage use a chip's position in
// m_chips as the index into this table, so the two must keep the same order and length.
constexpr Language kLanguages[] = {
    {"fr", "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", i18n::key("settings_language_fr")},
    {"en", "\xF0\x9F\x87\xAC\xF0\x9F\x87\xA7", i18n::key("settings_language_en")},
    {"ar", "\xF0\x9F\x87\xB2\xF0\x9F\x87\xA6", i18n::key("settings_language_ar")},
    {"es", "\xF0\x9F\x87\xAA\xF0\x9F\x87\xB8", i18n::key("settings_language_es")},
};

QString chipText(const Language& language) {
    // The flag is stored as raw UTF-8 bytes and has to be decoded with fromUtf8; fromLatin1 would
    // turn each byte into a separate character. The name is translated on each call, so it follows
    // the current language.
    return QString::fromUtf8(language.flag) + QStringLiteral("  ") + i18n::tr(language.labelKey);
}

const QColor kDangerPale{0xFE, 0xF2, 0xF2};
const QColor kDangerBorder{0xFC, 0xA5, 0xA5};

// A white card: its title above one block of content.
QVBoxLayout* cardBody(CardFrame* card, QLabel** title) {
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(20, 16, 20, 18);
    column->setSpacing(12);
    *title = makeLabel(QString(), AppFonts::text(16, QFont::DemiBold), AppColors::textStrong, QStringLiteral("cardTitle"));
    // The label is handed back through the out parameter still empty, because its text comes from
    // retranslate.
    column->addWidget(*title);
    return column;
}

QString errorText(const std::exception& e) {
    // The exception text is appended untranslated after the translated prefix, so a what() of
    // "timeout" ends the message with ": timeout".
    return i18n::tr("common_error") + QStringLiteral(": ") + QString::fromUtf8(e.what());
}

}  // namespace

SettingsScreen::SettingsScreen(state::Container& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_watch(container, this) {
    setObjectName(QStringLiteral("settingsScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QScrollArea* scroll = CatalogueLook::scrollArea(Qt::Vertical);
    scroll->setObjectName(QStringLiteral("settingsPage"));
    outer->addWidget(scroll);

    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(32, 28, 32, 24);
    column->setSpacing(20);
    m_title = makeLabel(QString(), AppFonts::heading(26, QFont::Bold), AppColors::textStrong, QStringLiteral("settingsTitle"));
    column->addWidget(m_title);
    column->addWidget(accountCard());
    column->addWidget(securityCard());
    column->addWidget(languageCard());
    column->addWidget(dangerZone());
    // The stretch absorbs spare height, so the cards stay at the top of a tall window.
    column->addStretch(1);
    scroll->setWidget(page);
    // Must come after the four card builders, since it writes to labels, chips and buttons that
    // they create.
    retranslate();

    // The watches are registered last so that their callbacks find the value labels and language
    // chips in place.
    m_watch.watch(userModelProvider, [this](const state::AsyncValue<std::optional<UserModel>>& user) {
        // While loading or failed, or without a user, every value is empty.
        showUser(user.isLoading() || user.hasError() ? std::nullopt : user.valueOr(std::nullopt));
    });
    m_watch.watch(localeProvider, [this](const QString& code) { showLanguage(code); });
}

QWidget* SettingsScreen::accountCard() {
    CardFrame* card = CatalogueLook::card(QStringLiteral("accountCard"));
    QVBoxLayout* body = cardBody(card, &m_accountTitle);
    // Builds one line of the card and returns both labels: retranslate later writes the caption
    // and showUser the value. The body pointer is captured by value, and each call appends below
    // the previous line.
    auto row = [body](const char* valueName) {
        auto* line = new QHBoxLayout;
        line->setSpacing(12);
        QLabel* label = makeLabel(QString(), AppFonts::text(14), AppColors::textSecondary);
        // The same fixed caption width on each line makes the values start in one column.
        label->setFixedWidth(120);
        line->addWidget(label, 0, Qt::AlignTop);
        QLabel* value = makeLabel(QString(), AppFonts::text(14, QFont::Medium), AppColors::text, QString::fromLatin1(valueName));
        // Long values wrap instead of widening the card, and the mouse can select them for
        // copying.
        value->setWordWrap(true);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        line->addWidget(value, 1);
        body->addLayout(line);
        return InfoRow{label, value};
    };
    m_email = row("accountEmail");
    m_name = row("accountName");
    m_phone = row("accountPhone");
    m_city = row("accountCity");
    return card;
}

QWidget* SettingsScreen::securityCard() {
    CardFrame* card = CatalogueLook::card(QStringLiteral("securityCard"));
    QVBoxLayout* body = cardBody(card, &m_securityTitle);
    // The button starts with an icon only; retranslate gives it its text.
    m_reset = new QPushButton(materialIcon(MaterialIcon::lockOutline, AppColors::text, 18), QString());
    m_reset->setObjectName(QStringLiteral("resetPasswordButton"));
    m_reset->setCursor(Qt::PointingHandCursor);
    m_reset->setMinimumHeight(40);
    keepIconWithText(m_reset);
    // No busy state: each press sends one request.
    connect(m_reset, &QPushButton::clicked, this, [this] { async::detach(resetPassword(), "Sending the password reset"); });
    body->addWidget(m_reset);
    return card;
}

QWidget* SettingsScreen::languageCard() {
    CardFrame* card = CatalogueLook::card(QStringLiteral("languageCard"));
    QVBoxLayout* body = cardBody(card, &m_languageTitle);
    auto* chips = new QWidget;
    auto* flow = new FlowLayout(chips, 12, 12);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const Language& language : kLanguages) {
        auto* chip = new Chip(QString());
        // The code makes each name distinct, for example languageChip-fr for the first chip.
        chip->setObjectName(QStringLiteral("languageChip-") + QString::fromLatin1(language.code));
        chip->setLook(Chip::Look::Tonal);
        chip->setFont(AppFonts::text(14, QFont::Medium));
        const QString code = QString::fromLatin1(language.code);
        // Chosen again when already chosen: the language is applied and saved once more.
        connect(chip, &Chip::clicked, this, [this, code] {
            // The click only asks for the new locale. The selected mark is set by showLanguage
            // when localeProvider reports a code, so the chips show the locale in force rather
            // than the last click.
            LocaleNotifier& locale = m_container.notifier(localeProvider);
            async::detach(locale.setLocale(code), "Changing the language");
        });
        flow->addWidget(chip);
        // Appended in table order, so that m_chips[i] belongs to kLanguages[i].
        m_chips << chip;
    }
    body->addWidget(chips);
    return card;
}

QWidget* SettingsScreen::dangerZone() {
    auto* zone = new CardFrame(CardStyle{.radius = 12, .fill = kDangerPale, .border = kDangerBorder});
    zone->setObjectName(QStringLiteral("dangerZone"));
    auto* column = new QVBoxLayout(zone);
    column->setContentsMargins(20, 16, 20, 18);
    column->setSpacing(10);
    m_dangerTitle = makeLabel(QString(), AppFonts::text(16, QFont::DemiBold), AppColors::danger, QStringLiteral("dangerTitle"));
    column->addWidget(m_dangerTitle);
    m_dangerText = makeLabel(QString(), AppFonts::text(14), AppColors::text, QStringLiteral("dangerText"));
    m_dangerText->setWordWrap(true);
    column->addWidget(m_dangerText);
    m_delete = new BusyButton(materialIcon(MaterialIcon::deleteForever, Qt::white, 18), QString(), Qt::white);
    m_delete->setObjectName(QStringLiteral("deleteAccountButton"));
    m_delete->setMinimumHeight(40);
    setButtonVariant(m_delete, ButtonVariant::Danger);
    // The task is detached because a click handler cannot wait for it. A click during a running
    // deletion is harmless, as deleteAccount returns at once while m_deleting is set.
    connect(m_delete, &QPushButton::clicked, this, [this] { async::detach(deleteAccount(), "Deleting the account"); });
    // Leading alignment keeps the button at its natural width and moves it to the right side in
    // right-to-left layouts.
    column->addWidget(m_delete, 0, Qt::AlignLeading);
    return zone;
}

// Writes only the translated texts. The account values are user data and stay as showUser left
// them.
void SettingsScreen::retranslate() {
    m_title->setText(i18n::tr("settings_title"));
    m_accountTitle->setText(i18n::tr("settings_account"));
    m_email.label->setText(i18n::tr("common_email"));
    m_name.label->setText(i18n::tr("common_name"));
    m_phone.label->setText(i18n::tr("common_phone"));
    m_city.label->setText(i18n::tr("settings_city"));
    m_securityTitle->setText(i18n::tr("settings_security"));
    m_reset->setText(i18n::tr("settings_reset_password"));
    m_languageTitle->setText(i18n::tr("settings_language"));
    for (int i = 0; i < m_chips.size(); ++i) m_chips[i]->setText(chipText(kLanguages[i]));
    m_dangerTitle->setText(i18n::tr("settings_danger_zone"));
    m_dangerText->setText(i18n::tr("settings_danger_desc"));
    // setIdle renews the resting look, and setDeleting then applies the current state again. If
    // the language changes during a deletion, the button therefore stays busy and its busy text is
    // translated as well.
    m_delete->setIdle(materialIcon(MaterialIcon::deleteForever, Qt::white, 18), i18n::tr("settings_delete_account"));
    setDeleting(m_deleting);
}

void SettingsScreen::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

void SettingsScreen::showUser(const std::optional<UserModel>& user) {
    // Kept beside the labels because resetPassword takes the address from here. Passing no user
    // clears both the stored user and the four values, so details of an earlier user do not remain
    // on screen.
    m_user = user;
    m_email.value->setText(user ? user->email() : QString());
    m_name.value->setText(user ? user->fullName() : QString());
    m_phone.value->setText(user ? user->phone() : QString());
    m_city.value->setText(user ? user->city() : QString());
}

void SettingsScreen::showLanguage(const QString& code) {
    // Compares each chip with the code, so at most one is selected: "ar" selects the third and
    // clears the others. A code missing from the table leaves none selected.
    for (int i = 0; i < m_chips.size(); ++i) m_chips[i]->setSelected(code == QLatin1String(kLanguages[i].code));
}

QCoro::Task<> SettingsScreen::resetPassword() {
    // The user value as it is now, without waiting for a load.
    if (!m_user || m_user->email().isEmpty()) co_return;
    // The screen can be destroyed while the request is pending; the pointer then turns null, and
    // the check after the wait sees it.
    QPointer<SettingsScreen> self(this);
    // Copied before the wait, since showUser may replace or clear m_user meanwhile. The success
    // message thus names the address the request was sent to.
    const QString email = m_user->email();
    // The local shared pointer keeps the service alive until the request has ended, even if the
    // provider lets go of it.
    const std::shared_ptr<AuthService> auth = m_container.read(authServiceProvider);
    std::optional<QString> failure;
    try {
        QCoro::Task<> sending = auth->sendPasswordResetEmail(email);
        co_await std::move(sending);
    } catch (const std::exception& e) {
        // The failure is only recorded here, so success and failure both pass the check for a
        // destroyed screen before window() is used.
        failure = errorText(e);
    }
    if (!self) co_return;
    if (failure) showFloatingMessage(window(), async::Clock::instance(), *failure, AppColors::danger);
    else showFloatingMessage(window(), async::Clock::instance(), i18n::tr("settings_reset_sent", {{"email", email}}),
                             AppColors::success);
}

QCoro::Task<> SettingsScreen::deleteAccount() {
    // Stops a new run while a deletion is in progress. The flag is not yet set while the dialogs
    // are open, which is why it is tested again after the second one.
    if (m_deleting) co_return;
    QPointer<SettingsScreen> self(this);
    QCoro::Task<std::optional<bool>> first =
        showConfirmDialog(window(), i18n::tr("settings_delete_confirm"), i18n::tr("settings_delete_desc"),
                          i18n::tr("common_cancel"), i18n::tr("settings_continue"), true);
    const std::optional<bool> go = co_await std::move(first);
    // The answer is an optional, and only a contained true goes on. Both false and an empty answer
    // end the task with nothing changed.
    if (!self || go != true) co_return;
    QCoro::Task<std::optional<bool>> second =
        showConfirmDialog(window(), i18n::tr("settings_final_confirm"), i18n::tr("settings_final_desc"),
                          i18n::tr("settings_no_cancel"), i18n::tr("settings_yes_delete"), true);
    const std::optional<bool> sure = co_await std::move(second);
    // Two runs could both have passed the first test before either set the flag. The one confirmed
    // later stops here, so a single deletion request goes out.
    if (!self || sure != true || m_deleting) co_return;

    setDeleting(true);
    // After the deletion the screen may be gone, and m_container could then no longer be read
    // through it. This local reference avoids that, but it requires the container to outlive the
    // task.
    state::Container& container = m_container;
    const std::shared_ptr<AuthService> auth = container.read(authServiceProvider);
    std::optional<QString> failure;
    try {
        QCoro::Task<> deleting = auth->deleteAccount();
        co_await std::move(deleting);
    } catch (const std::exception& e) {
        // Refused before anything was deleted: signing in again lets the owner retry.
        failure = QString::fromUtf8(e.what()).contains(QLatin1String("requires-recent-login"))
                      ? i18n::tr("settings_reconnect")
                      : errorText(e);
    }
    // The success path does not check self, because it uses only the local container reference.
    // The providers are therefore invalidated even when the screen has already been destroyed.
    if (!failure) {
        // Nobody is signed in any more: the root view shows the sign-in screen in place of the
        // shell. Until then the button keeps saying the deletion runs.
        container.invalidate(authStateProvider);
        container.invalidate(userModelProvider);
        // Leaves m_deleting set on purpose of the flow above: further clicks on the button return
        // at the first line of this method.
        co_return;
    }
    // Only a failed deletion gets here. The button is released before the message appears, so the
    // owner can try again.
    if (!self) co_return;
    setDeleting(false);
    showFloatingMessage(window(), async::Clock::instance(), *failure, AppColors::danger);
}

void SettingsScreen::setDeleting(bool deleting) {
    // The flag and the button change together here, so the guard in deleteAccount and the visible
    // state cannot drift apart.
    m_deleting = deleting;
    m_delete->setBusy(deleting, i18n::tr("settings_deleting"));
}
