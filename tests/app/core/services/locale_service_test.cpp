/*
 * Checks which language LocaleService answers with: the stored "app_locale" value when it is a
 * supported code, else the one detected from the system's preferred languages. The fixture
 * installs an in-memory preferences object before each test, so what the service saves, what it
 * reads back and what a test plants or inspects directly all meet in m_prefs.
 */
#include "app/core/services/locale_service.h"
#include "app/core/services/supported_languages.h"

#include "platform/async/cloud_error.h"
#include "platform/prefs/memory_preferences.h"
#include "support/run_task.h"

#include <QLocale>
#include <gtest/gtest.h>

using testing_support::runTask;

namespace {

class LocaleServiceTest : public ::testing::Test {
protected:
    void SetUp() override { prefs::Preferences::setInstance(&m_prefs); }
    // The instance is a raw pointer to a member of this fixture, so it is withdrawn before m_prefs
    // is destroyed.
    void TearDown() override { prefs::Preferences::setInstance(nullptr); }

    // Worked out from the running machine's own locales, so the expectations don't depend on how
    // that machine is set up.
    QString detected() const {
        return supported_languages::fromPreferredLocales(QLocale::system().uiLanguages());
    }

    prefs::MemoryPreferences m_prefs;
};

TEST_F(LocaleServiceTest, WithoutASavedChoiceTheLanguageIsDetected) {
    const QString language = runTask(LocaleService::getSavedLocale());
    EXPECT_TRUE(supported_languages::contains(language)) << language.toStdString();
    EXPECT_EQ(language, detected());
}

TEST_F(LocaleServiceTest, ASavedLanguageWinsOverThePlatformOne) {
    for (const QString& code : supported_languages::codes()) {
        runTask(LocaleService::saveLocale(code));
        EXPECT_EQ(m_prefs.getString(QStringLiteral("app_locale")), code);
        EXPECT_EQ(runTask(LocaleService::getSavedLocale()), code);
    }
}

TEST_F(LocaleServiceTest, ASavedValueOutsideTheFourCountsAsAbsent) {
    for (const QString& stored : {QStringLiteral("de"), QStringLiteral("FR"), QStringLiteral(""),
                                  QStringLiteral("fr-FR")}) {
        m_prefs.setString(QStringLiteral("app_locale"), stored);
        EXPECT_EQ(runTask(LocaleService::getSavedLocale()), detected()) << stored.toStdString();
    }
}

TEST_F(LocaleServiceTest, AFailedSaveReachesTheCaller) {
    m_prefs.failWrites(true);
    EXPECT_THROW(runTask(LocaleService::saveLocale(QStringLiteral("es"))), async::CloudError);
    // A failed write must leave no key behind, or the next read would take the value as saved.
    EXPECT_FALSE(m_prefs.contains(QStringLiteral("app_locale")));
}

}  // namespace
