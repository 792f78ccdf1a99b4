#include "app/ui/startup/app_startup.h"
#include "app/ui/startup/auth_gates.h"
#include "app/ui/startup/corvane_desktop_app.h"
#include "app/ui/startup/startup_failure.h"
#include "app/core/services/translate.h"
#include "app/ui/login/login_screen.h"
#include "app/core/services/auth_test_world.h"
#include "platform/functions/functions.h"
#include "platform/prefs/memory_preferences.h"
#include "support/run_task.h"

#include <QApplication>
#include <QMainWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using testing_support::runTask;

// A machine of its own: settings file and data folder in a scratch folder, preferences in memory.
class AppStartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("CORVANE_SETTINGS", m_dir.filePath(QStringLiteral("corvane-desktop.ini")).toUtf8());
        qputenv("CORVANE_DATA_DIR", m_dir.filePath(QStringLiteral("data")).toUtf8());
        prefs::Preferences::setInstance(&m_prefs);
    }
    void TearDown() override {
        window.reset();
        // Replies already posted (the version check's read) reach their now closed views and end.
        testing_support::drainEvents();
        prefs::Preferences::setInstance(nullptr);
        qunsetenv("CORVANE_SETTINGS");
        qunsetenv("CORVANE_DATA_DIR");
    }
    void setting(const QString& key, const QString& value) {
        QSettings settings(QString::fromUtf8(qgetenv("CORVANE_SETTINGS")), QSettings::IniFormat);
        settings.setValue(key, value);
    }

    std::unique_ptr<QMainWindow> window = std::make_unique<QMainWindow>();
    prefs::MemoryPreferences m_prefs;

private:
    QTemporaryDir m_dir;
};

// A window like the host's, which shows why start-up stopped.
class HostLikeWindow : public QMainWindow {
    Q_OBJECT
public:
    QStringList shown;  // heading, reason, advice, quit

    Q_INVOKABLE void showStartupFailure(const QString& heading, const QString& reason, const QString& advice,
                                        const QString& quit) {
        shown = {heading, reason, advice, quit};
    }
};

TEST_F(AppStartupTest, PreparesTheWindowAndReachesTheSignInScreenWithoutAttestation) {
    EXPECT_EQ(runTask(startApplication(window.get())), StartupOutcome::started);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Corvane Desktop"));
    EXPECT_EQ(window->size(), QSize(1280, 800));
    EXPECT_EQ(window->minimumSize(), QSize(1024, 700));
    auto* root = qobject_cast<CorvaneDesktopApp*>(window->centralWidget());
    ASSERT_NE(root, nullptr);
    // Shown once the event loop runs, not during start-up; attestation is unsupported here and
    // that changes nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isVisible(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            auto* gate = qobject_cast<AuthGate*>(root->view());
            return gate && qobject_cast<LoginScreen*>(gate->view());
        },
        10000));
}

TEST_F(AppStartupTest, TheEmbeddedServerSideAnswersTheFunctions) {
    runTask(startApplication(window.get()));
    // The handler runs and refuses the anonymous caller; an unserved function would be "not-found".
    QString code;
    try {
        runTask(functions::Functions::instance().call(QStringLiteral("requestWhatsappOtp"), {}));
    } catch (const async::CloudError& e) {
        code = e.code();
    }
    EXPECT_EQ(code, QStringLiteral("unauthenticated"));
}

TEST_F(AppStartupTest, StopsWithALineWhenTheCloudAppCannotStart) {
    // An emulator elsewhere than on this machine is refused before any connection is made.
    setting(QStringLiteral("cloud/backend"), QStringLiteral("cloud"));
    setting(QStringLiteral("cloud/firestoreEmulatorHost"), QStringLiteral("192.0.2.1:8080"));
    testing_support::LogCapture log;
    EXPECT_EQ(runTask(startApplication(window.get())), StartupOutcome::stopped);
    EXPECT_EQ(window->centralWidget(), nullptr);
    EXPECT_TRUE(log.has(QStringLiteral("❌ Start-up: the cloud app could not start")));
}

// Started from a desktop icon, the program must not vanish: the host's window shows the reason
// and what to do, in the saved language.
TEST_F(AppStartupTest, TheHostsWindowShowsWhyStartUpStoppedAndWhatToDo) {
    setting(QStringLiteral("cloud/backend"), QStringLiteral("firebase"));
    m_prefs.setString(QStringLiteral("app_locale"), QStringLiteral("en"));
    HostLikeWindow host;
    EXPECT_EQ(runTask(startApplication(&host)), StartupOutcome::failureShown);
    ASSERT_EQ(host.shown.size(), 4);
    EXPECT_EQ(host.shown[0], QStringLiteral("Corvane Desktop cannot start"));
    EXPECT_TRUE(host.shown[1].contains(QLatin1String("\"firebase\"; the accepted values are: embedded, cloud")))
        << host.shown[1].toStdString();
    EXPECT_EQ(host.shown[2], QStringLiteral("The settings file named above holds a value that is refused. Correct it, "
                                            "then start Corvane Desktop again."));
    EXPECT_EQ(host.shown[3], QStringLiteral("Quit"));
}

// Each kind of failure comes with its own advice; the French texts are the fallback.
TEST(StartupFailureTexts, TheAdviceFollowsTheKindOfFailure) {
    const std::pair<const char*, const char*> cases[] = {
        {"invalid-argument", "startup_failed_advice_settings"},
        {"unavailable", "startup_failed_advice_unavailable"},
        {"data-loss", "startup_failed_advice_damaged"},
        {"permission-denied", "startup_failed_advice_permission"},
        {"resource-exhausted", "startup_failed_advice_disk_full"},
        {"internal", "startup_failed_advice_other"},
    };
    QSet<QString> advice;
    for (const auto& [code, key] : cases) {
        const StartupFailureTexts texts = startupFailureTexts(async::CloudError(code, "why"));
        EXPECT_EQ(texts.advice, i18n::tr(key)) << code;
        EXPECT_NE(texts.advice, QString::fromLatin1(key)) << code << ": no text";
        EXPECT_EQ(texts.reason, "why");
        advice.insert(texts.advice);
    }
    EXPECT_EQ(advice.size(), std::size(cases));
}

}  // namespace

#include "app_startup_test.moc"
