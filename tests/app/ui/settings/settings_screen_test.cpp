// The settings section through the shell, on the embedded identity service and store: the
// account's details, the language chips, the password-reset mail and the account's deletion with
// its two confirmations.

#include "app/ui/section_world.h"
#include "app/core/providers/auth_providers.h"
#include "app/core/providers/locale_provider.h"
#include "app/ui/kit/busy_button.h"
#include "app/ui/kit/chip.h"
#include "app/ui/kit/floating_message.h"
#include "app/ui/settings/settings_screen.h"
#include "app/ui/theme/app_colors.h"
#include "platform/storage/embedded_storage.h"

#include <QPushButton>
#include <QTemporaryDir>

using namespace dashboard_testing;
using namespace std::chrono_literals;

namespace {

// The base class is built before this fixture's members and torn down after them, so the window,
// container and backend are usable in both the constructor and the destructor here.
class SettingsScreenTest : public SectionWorld<SettingsScreen> {
protected:
    // The body runs once the members are built, so the pointer handed over names a store that
    // already exists.
    SettingsScreenTest() { storage::Storage::setInstance(&files); }
    // The widgets go first, while the store is still installed, and the drain lets work they left
    // queued run out. The instance is cleared last because `files` is destroyed right after this
    // body and the pointer would dangle.
    ~SettingsScreenTest() override {
        delete window.takeCentralWidget();
        drainEvents();
        storage::Storage::setInstance(nullptr);
    }

    // The user record is written before the salon opens, so the screen's first read already finds
    // every field the tests compare.
    SettingsScreen* openSettings() {
        put("users/" + owner.uid, {{"email", auth_testing::kEmail},
                                   {"fullName", "Salma Idrissi"},
                                   {"phone", "+212600112233"},
                                   {"city", "Rabat"},
                                   {"userType", "owner"},
                                   {"createdAt", utc(2024, 1, 1)}});
        openSalon();
        return openSection(ShellSection::settings);
    }
    // An empty string means no message is showing, which lets a test wait on isEmpty() without
    // handling a null pointer.
    QString floating() {
        FloatingMessage* m = FloatingMessage::current(&window);
        return m ? m->text() : QString();
    }
    // Answers the topmost confirmation.
    void answer(const char* button) {
        // A failed assertion leaves only this helper, before the click; the calling test carries
        // on. The wait is needed because a second confirmation appears only after the first has
        // been answered.
        ASSERT_TRUE(waitUntil([&] { return inDialog(button) != nullptr; })) << button;
        click(inDialog(button));
    }
    BusyButton* deleteButton() const { return find<BusyButton>("deleteAccountButton"); }
    int outboxMails() const { return int(outbox.messages().size()); }

    QTemporaryDir dir;
    // Must stay declared after `dir`, whose path its initialiser uses; it is also destroyed before
    // the directory is removed.
    storage::EmbeddedStorage files{dir.filePath("store")};
};

TEST_F(SettingsScreenTest, ShowsTheAccountAndTheLanguageInUse) {
    ASSERT_NE(openSettings(), nullptr);
    EXPECT_EQ(text("settingsTitle"), "Parametres");
    // The name, phone and city come from one record, so waiting for the name covers the checks
    // below.
    ASSERT_TRUE(waitUntil([&] { return text("accountName") == "Salma Idrissi"; }));
    EXPECT_EQ(text("accountEmail"), auth_testing::kEmail);
    EXPECT_EQ(text("accountPhone"), "+212600112233");
    EXPECT_EQ(text("accountCity"), "Rabat");
    // Read from the provider rather than fixed, so the loop holds for whichever language is in
    // use: with "fr", that chip must be selected and the other three not.
    const QString current = container.read(localeProvider);
    for (const char* code : {"fr", "en", "ar", "es"})
        EXPECT_EQ(find<Chip>(QByteArray("languageChip-") + code)->isSelected(), current == QLatin1String(code)) << code;
}

TEST_F(SettingsScreenTest, AChosenLanguageIsAppliedSavedAndCopiedToTheAccount) {
    openSettings();
    // On the second "es" the record already holds the value, so the wait passes at once and the
    // round checks that the chip has not toggled off.
    for (const char* code : {"es", "es", "ar"}) {  // the selected one chosen again applies it again
        click(find(QByteArray("languageChip-") + code));
        ASSERT_TRUE(waitUntil([&] { return get("users/" + owner.uid).at("lang") == firestore::Value(code); })) << code;
        EXPECT_EQ(container.read(localeProvider), code);
        EXPECT_EQ(preferences.getString("app_locale"), std::optional<QString>(code));
        EXPECT_TRUE(find<Chip>(QByteArray("languageChip-") + code)->isSelected());
        EXPECT_FALSE(find<Chip>("languageChip-fr")->isSelected());
    }
}

TEST_F(SettingsScreenTest, TheResetMailGoesToTheSignedInAddress) {
    openSettings();
    ASSERT_TRUE(waitUntil([&] { return !text("accountEmail").isEmpty(); }));
    click(find("resetPasswordButton"));
    ASSERT_TRUE(waitUntil([&] { return outboxMails() == 1; }));
    const cloudapp::Outbox::Message mail = outbox.messages().front();
    EXPECT_EQ(mail.to, auth_testing::kEmail);
    EXPECT_EQ(mail.kind, "password-reset");
    // The message may follow the mail, so it has a wait of its own.
    EXPECT_TRUE(waitUntil([&] { return floating() == QStringLiteral("Email de reinitialisation envoye a ") + auth_testing::kEmail; }));
    EXPECT_TRUE(find("resetPasswordButton")->isEnabled());
}

TEST_F(SettingsScreenTest, AFailedResetSaysWhyInRed) {
    openSettings();
    // The record names an address the identity service does not know.
    update("users/" + owner.uid, {{"email", "ghost@salon.ma"}});
    // The screen has already read the record with the first address; invalidating the provider
    // makes it read again.
    container.invalidate(userModelProvider);
    ASSERT_TRUE(waitUntil([&] { return text("accountEmail") == "ghost@salon.ma"; }));
    click(find("resetPasswordButton"));
    ASSERT_TRUE(waitUntil([&] { return !floating().isEmpty(); }));
    EXPECT_TRUE(floating().startsWith("Erreur: user-not-found")) << floating().toStdString();
    EXPECT_EQ(FloatingMessage::current(&window)->colour(), AppColors::danger);
    EXPECT_EQ(outboxMails(), 0);
}

// The first round declines the first confirmation; the second accepts it and declines the next.
// Both dialogs use the same button names, so the order of the answers decides which one is meant.
TEST_F(SettingsScreenTest, DismissingEitherConfirmationDeletesNothing) {
    openSettings();
    click(deleteButton());
    answer("confirmCancelButton");
    click(deleteButton());
    answer("confirmAcceptButton");
    answer("confirmCancelButton");
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_FALSE(deleteButton()->isBusy());
    EXPECT_TRUE(runTask(db->doc("salons/s1").get()).exists());
    EXPECT_TRUE(client->currentUser().has_value());
}

TEST_F(SettingsScreenTest, AnOldSignInIsAskedToSignInAgainAndAFreshOneDeletes) {
    openSettings();
    clock.advance(10min);  // the sign-in is no longer recent
    click(deleteButton());
    answer("confirmAcceptButton");
    answer("confirmAcceptButton");
    ASSERT_TRUE(waitUntil([&] { return !floating().isEmpty(); }));
    EXPECT_EQ(floating(), "Veuillez vous reconnecter avant de supprimer votre compte.");
    EXPECT_FALSE(deleteButton()->isBusy());
    EXPECT_TRUE(deleteButton()->isEnabled());
    EXPECT_TRUE(runTask(db->doc("salons/s1").get()).exists()) << "nothing was deleted";
    EXPECT_TRUE(runTask(db->doc("users/" + owner.uid).get()).exists());

    // Signed in again, the owner retries.
    signIn();
    drainEvents();
    click(deleteButton());
    answer("confirmAcceptButton");
    answer("confirmAcceptButton");
    // The record checks below do not wait, so both records must be gone by the time the user is
    // signed out.
    ASSERT_TRUE(waitUntil([&] { return !client->currentUser().has_value(); }));
    EXPECT_FALSE(runTask(db->doc("salons/s1").get()).exists());
    EXPECT_FALSE(runTask(db->doc("users/" + owner.uid).get()).exists());
    EXPECT_TRUE(deleteButton()->isBusy()) << "until the sign-in screen takes the shell's place";
    EXPECT_EQ(deleteButton()->findChild<QLabel*>("busyLabel")->text(), "Suppression en cours...");
}

}  // namespace
