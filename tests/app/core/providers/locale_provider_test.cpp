/*
 * Checks where the app's language comes from and where a change goes. The first read of
 * localeProvider creates its notifier, which takes the saved preference or else the system's
 * languages, and copies the result to the signed-in user's document. That makes the order of calls
 * matter: preferences and sign-in must be in place before the first read if they are to affect it.
 * setLocale() shows the new language at once, then saves it, and the copy follows only a
 * successful save.
 */
#include "app/core/providers/locale_provider.h"

#include "app/core/services/auth_test_world.h"
#include "app/core/services/supported_languages.h"
#include "platform/prefs/memory_preferences.h"
#include "platform/state/container.h"

#include <QLocale>

using firestore::Map;
using firestore::Value;
using namespace testing_support;

namespace {

class LocaleProviderTest : public ::testing::Test, public AuthServiceWorld {
protected:
    // The instance is shared by the whole process, so the destructor resets it before m_prefs is
    // destroyed; otherwise a later test would find a dangling pointer.
    LocaleProviderTest() { prefs::Preferences::setInstance(&m_prefs); }
    ~LocaleProviderTest() override { prefs::Preferences::setInstance(nullptr); }

    QString language() { return m_container.read(localeProvider); }
    LocaleNotifier& notifier() { return m_container.notifier(localeProvider); }
    // Gives nothing both when the document is missing and when it has no lang key.
    std::optional<Value> storedLang() {
        const auto doc = runTask(db->collection("users").doc(owner.uid).get());
        if (!doc.exists() || !doc.data().count("lang")) return std::nullopt;
        return doc.data().at("lang");
    }
    void putOwnerDocument() { putUser({{"userType", "owner"}}); }

    prefs::MemoryPreferences m_prefs;
    state::Container m_container;
};

TEST_F(LocaleProviderTest, StartsWithTheSavedLanguageAndLeavesNoUserUntouched) {
    putOwnerDocument();
    m_prefs.setString("app_locale", "es");
    EXPECT_EQ(language(), "es");
    drainEvents();
    EXPECT_EQ(storedLang(), std::nullopt) << "nobody signed in";
}

TEST_F(LocaleProviderTest, AtStartUpTheLanguageIsCopiedToTheSignedInUser) {
    putOwnerDocument();
    signIn();
    m_prefs.setString("app_locale", "ar");
    EXPECT_EQ(language(), "ar");
    drainEvents();
    EXPECT_EQ(storedLang(), Value("ar"));
}

TEST_F(LocaleProviderTest, AnUnsupportedSavedValueIsIgnored) {
    m_prefs.setString("app_locale", "de");
    // Calls the same selection on the same system languages, so the test does not depend on the
    // machine's settings.
    EXPECT_EQ(language(), supported_languages::fromPreferredLocales(QLocale::system().uiLanguages()));
}

TEST_F(LocaleProviderTest, SetLocaleShowsStoresAndCopiesTheLanguage) {
    putOwnerDocument();
    signIn();
    language();  // the notifier, as the root view creates it
    // The task is held, not yet run to its end, so the next check sees the state before the save
    // is complete.
    auto change = notifier().setLocale("es");
    EXPECT_EQ(language(), "es") << "shown before it is stored";
    runTask(std::move(change));
    EXPECT_EQ(m_prefs.getString("app_locale"), QString("es"));
    // The copy to the user document is not awaited by setLocale(), so the event loop has to run
    // before it can be seen.
    drainEvents();
    EXPECT_EQ(storedLang(), Value("es"));
}

TEST_F(LocaleProviderTest, AMissingUserDocumentFailsSilently) {
    signIn();
    language();
    EXPECT_NO_THROW(runTask(notifier().setLocale("es")));
    drainEvents();
    EXPECT_EQ(language(), "es");
    EXPECT_EQ(m_prefs.getString("app_locale"), QString("es"));
    EXPECT_FALSE(runTask(db->collection("users").doc(owner.uid).get()).exists()) << "an update creates nothing";
}

TEST_F(LocaleProviderTest, AFailedSaveReachesTheCallerAndSkipsTheCopy) {
    putOwnerDocument();
    m_prefs.setString("app_locale", "fr");
    // Creates the notifier before signing in, so the start-up copy finds no user. In the other
    // order fr would be stored and the final check could not show that the failed save skipped the
    // copy.
    language();
    signIn();
    m_prefs.failWrites(true);
    EXPECT_THROW(runTask(notifier().setLocale("en")), async::CloudError);
    EXPECT_EQ(language(), "en") << "the language is shown all the same";
    drainEvents();
    EXPECT_EQ(storedLang(), std::nullopt);
}

}  // namespace
