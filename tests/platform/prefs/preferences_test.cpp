/*
 * Checks stored preferences through one shared contract that runs once per implementation, in
 * memory and in a settings file, followed by tests for what is special to one of them. The
 * contract tells an absent key from a stored false, and treats text that is not a boolean as
 * present but without a boolean value. The later tests cover values outliving the object that
 * wrote them, failed writes and swapping the shared instance.
 */
#include "platform/async/cloud_error.h"
#include "platform/prefs/memory_preferences.h"
#include "platform/prefs/settings_preferences.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace prefs;

namespace {

// Both implementations must behave the same to their callers.
struct Flavour {
    const char* name;
    std::function<std::unique_ptr<Preferences>(const QString& dir)> make;
    // googletest finds this by argument-dependent lookup and prints the name instead of the raw
    // bytes of the struct.
    friend void PrintTo(const Flavour& f, std::ostream* os) { *os << f.name; }
};

class PreferencesContract : public testing::TestWithParam<Flavour> {
protected:
    // Declared before p because p is built from its path and must be destroyed before the folder
    // is removed.
    QTemporaryDir dir;
    std::unique_ptr<Preferences> p = GetParam().make(dir.path());
};

TEST_P(PreferencesContract, RoundTripsStringsAndBooleans) {
    EXPECT_FALSE(p->contains("app_locale"));
    EXPECT_EQ(p->getString("app_locale"), std::nullopt);
    EXPECT_EQ(p->getBool("ownerSetupCollapsed"), std::nullopt);

    p->setString("app_locale", "ar");
    p->setBool("ownerSetupCollapsed", true);
    p->setBool("ownerTasksCollapsed", false);

    EXPECT_TRUE(p->contains("app_locale"));
    EXPECT_EQ(p->getString("app_locale"), "ar");
    EXPECT_EQ(p->getBool("ownerSetupCollapsed"), true);
    // A stored false must come back as false and not as nullopt, which stands for an absent key.
    EXPECT_EQ(p->getBool("ownerTasksCollapsed"), false);

    p->setString("app_locale", "es");
    EXPECT_EQ(p->getString("app_locale"), "es");
    p->remove("app_locale");
    EXPECT_FALSE(p->contains("app_locale"));
    EXPECT_EQ(p->getString("app_locale"), std::nullopt);
}

TEST_P(PreferencesContract, TextThatIsNotABooleanReadsAsAbsent) {
    p->setString("ownerSetupCollapsed", "yes");
    EXPECT_TRUE(p->contains("ownerSetupCollapsed"));
    EXPECT_EQ(p->getBool("ownerSetupCollapsed"), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Both, PreferencesContract,
    testing::Values(Flavour{"Memory", [](const QString&) { return std::make_unique<MemoryPreferences>(); }},
                    Flavour{"Settings",
                            [](const QString& d) {
                                return std::make_unique<SettingsPreferences>(d + "/prefs.ini");
                            }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsPreferences, ValuesSurviveARestart) {
    QTemporaryDir dir;
    const QString file = dir.path() + "/prefs.ini";
    {
        SettingsPreferences first(file);
        first.setString("app_locale", "fr");
        first.setBool("ownerTasksCollapsed", true);
    }
    // The block above ended the first object, so the second has to find the values without its
    // help.
    SettingsPreferences second(file);
    EXPECT_EQ(second.getString("app_locale"), "fr");
    EXPECT_EQ(second.getBool("ownerTasksCollapsed"), true);
}

TEST(SettingsPreferences, UnwritableFileIsReportedToTheCaller) {
    // A folder that cannot be created (its parent is a plain file) fails even for root.
    QTemporaryDir dir;
    QFile blocker(dir.path() + "/blocker");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SettingsPreferences p(dir.path() + "/blocker/prefs.ini");
    try {
        p.setString("app_locale", "en");
        FAIL() << "no error";
    } catch (const async::CloudError& e) {
        EXPECT_EQ(e.code(), "unavailable");
    }
}

TEST(MemoryPreferences, FailedWriteKeepsThePreviousValue) {
    MemoryPreferences p;
    p.setString("app_locale", "fr");
    // A failing write must leave the stored value alone: after the throw, fr is still there and
    // not en.
    p.failWrites(true);
    EXPECT_THROW(p.setString("app_locale", "en"), async::CloudError);
    EXPECT_EQ(p.getString("app_locale"), "fr");
}

TEST(Preferences, InstalledInstanceReplacesTheDefault) {
    MemoryPreferences memory;
    Preferences::setInstance(&memory);
    Preferences::instance().setString("app_locale", "es");
    EXPECT_EQ(memory.getString("app_locale"), "es");
    // Must happen before memory goes out of scope, since the installed pointer refers to this
    // local object; null brings back another instance.
    Preferences::setInstance(nullptr);
    EXPECT_NE(&Preferences::instance(), &memory);
}

}  // namespace
