/*
 * Runs the whole app widget and checks which screen fills the window as the version check, the
 * signed-in account and its user record change. The app shows a spinner, then either the
 * force-update screen or the authentication gate; that gate shows the sign-in screen or the
 * account-type gate, which leads to the shell, the retry view or a sign-in screen with a message.
 * The fixture looks through both gates to find the screen really shown. Data that start-up reads
 * has to be stored before the app is created, and events have to run before the screen is looked
 * at.
 */
#include "app/core/providers/auth_providers.h"
#include "app/core/providers/desktop_nav_provider.h"
#include "app/core/providers/locale_provider.h"
#include "app/ui/startup/account_unavailable_view.h"
#include "app/ui/startup/auth_gates.h"
#include "app/ui/startup/corvane_desktop_app.h"
#include "app/ui/shell/desktop_shell.h"
#include "app/ui/startup/force_update_screen.h"
#include "app/ui/login/login_screen.h"
#include "app/ui/shell/sidebar.h"
#include "app/ui/kit/dialog_overlay.h"
#include "app/ui/kit/error_view.h"
#include "app/ui/kit/loading_view.h"
#include "app/ui/screen_world.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using namespace screens_testing;

class GatesTest : public ::testing::Test, public ScreenWorld {
protected:
    // The running version is fixed at 1.0.0 so that a required minimum of 1.2.0 is newer than it.
    // The version belongs to the whole process, which is why TearDown clears it.
    void SetUp() override { QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0")); }
    void TearDown() override { QCoreApplication::setApplicationVersion(QString()); }

    // The window takes ownership of the app widget. The ASSERT inside leaves just this helper, so
    // a test goes on after a failed start and meets the failure again in its own checks.
    void start() {
        window.setCentralWidget(app = new CorvaneDesktopApp(container));
        ASSERT_TRUE(showWindow());
    }
    // Qt deletes objects passed to deleteLater through deferred-delete events, which a plain round
    // of event processing may leave waiting. Sending them here makes sure a replaced view is gone
    // before the test looks again.
    void settle() {
        drainEvents(20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The view that fills the window, through the gates.
    QWidget* shown() const {
        // The order matters, since the account-type gate sits inside the authentication gate. When
        // the app shows the spinner or the force-update screen neither cast succeeds and that view
        // is returned as it is. The answer holds for this moment only: a gate may replace its view
        // at the next event.
        QWidget* v = app->view();
        if (auto* gate = qobject_cast<AuthGate*>(v)) v = gate->view();
        if (auto* gate = qobject_cast<UserTypeGate*>(v)) v = gate->view();
        return v;
    }
    template <class T>
    T* shownAs() const {
        // Null when another kind of view is on screen, so the tests use it both to ask which
        // screen shows and to reach it.
        return qobject_cast<T*>(shown());
    }
    // Call it before start() for the minimum to count: the force-update test shows that a later
    // change is not taken up by a running program.
    void setMinimumVersion(const QString& minimum) {
        firestore::Map config;
        config[QStringLiteral("minDesktopVersion")] = minimum;
        runTask(db->doc(QStringLiteral("config/app")).set(config));
    }

    // Owned by the window once set as its central widget; null until then.
    CorvaneDesktopApp* app = nullptr;
};

// The app is built by hand instead of through start(), because the spinner has to be seen before
// any event is processed. No value means the check has not answered yet, which is different from
// false, the answer that lets the sign-in screen appear.
TEST_F(GatesTest, TheSpinnerStaysUntilTheVersionCheckAnswers) {
    window.setCentralWidget(app = new CorvaneDesktopApp(container));
    EXPECT_NE(qobject_cast<LoadingView*>(app->view()), nullptr);
    EXPECT_EQ(app->needsForceUpdate(), std::nullopt);
    ASSERT_TRUE(showWindow());
    settle();
    EXPECT_EQ(app->needsForceUpdate(), false);
    EXPECT_NE(shownAs<LoginScreen>(), nullptr);
}

// The owner has a record and is signed in, so the shell would open if the version did not come
// first. 1.0.0 is below 1.2.0, and the force-update screen must win.
TEST_F(GatesTest, AnOldBuildSeesOnlyTheForceUpdateScreenEvenWhenSignedIn) {
    putUserRecord(QStringLiteral("owner"));
    signInDirectly();
    setMinimumVersion(QStringLiteral("1.2.0"));
    start();
    settle();
    ASSERT_NE(shownAs<ForceUpdateScreen>(), nullptr);
    // Lowering the minimum while the program runs changes nothing until the next start.
    setMinimumVersion(QStringLiteral("0.1.0"));
    settle();
    EXPECT_NE(shownAs<ForceUpdateScreen>(), nullptr);
    // The path alone is compared, which leaves the host out of the test.
    EXPECT_EQ(ForceUpdateScreen::downloadUrl().path(), QStringLiteral("/download.html"));
}

TEST_F(GatesTest, WithoutAUserTheSignInScreenShowsWithoutMessage) {
    start();
    settle();
    auto* login = shownAs<LoginScreen>();
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->errorText(), std::nullopt);
}

TEST_F(GatesTest, AnOwnerGetsTheShellAfterSigningIn) {
    putUserRecord(QStringLiteral("owner"));
    start();
    settle();
    auto* login = shownAs<LoginScreen>();
    ASSERT_NE(login, nullptr);
    login->findChild<QLineEdit*>(QStringLiteral("loginEmail"))->setText(auth_testing::kEmail);
    login->findChild<QLineEdit*>(QStringLiteral("loginPassword"))->setText(auth_testing::kPassword);
    QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("loginSubmit")), Qt::LeftButton);
    // Signing in and loading the record are asynchronous, so the shell is awaited and not expected
    // right after the click.
    ASSERT_TRUE(QTest::qWaitFor([this] { return shownAs<DesktopShell>() != nullptr; }, 10000));
    EXPECT_EQ(shownAs<DesktopShell>()->selectedSection(), 0);
}

TEST_F(GatesTest, AnotherAccountTypeIsToldAndSignedOut) {
    putUserRecord(QStringLiteral("client"));
    signInDirectly();
    start();
    // The message is on screen before the sign-out has happened.
    ASSERT_TRUE(QTest::qWaitFor([this] { return shownAs<LoginScreen>() != nullptr; }, 10000));
    // This sign-in screen belongs to the account-type gate and exists to carry the message while
    // the account is still being signed out.
    EXPECT_EQ(shownAs<LoginScreen>()->errorText(), i18n::tr(UserTypeGate::ownersOnlyMessageKey));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !signedIn(); }, 10000));
    settle();
    auto* plain = shownAs<LoginScreen>();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->errorText(), std::nullopt);
    // After the sign-out the authentication gate swaps the account-type gate for its own sign-in
    // screen. Checking the gate's direct view tells the two apart, as both are of the same class.
    EXPECT_EQ(qobject_cast<AuthGate*>(app->view())->view(), plain) << "the authentication gate's own sign-in screen";
}

// The account is signed in but has no user record, which may be a record not yet written as well
// as a lasting fault. So the gate tries three times behind the spinner before it offers a choice.
TEST_F(GatesTest, WithoutAUserRecordTheOwnerCanRetryOrSignOut) {
    signInDirectly();
    start();
    settle();
    EXPECT_NE(shownAs<LoadingView>(), nullptr) << "still trying";
    ASSERT_TRUE(waitWhileTimePasses([this] { return shownAs<AccountUnavailableView>() != nullptr; }));
    auto* unavailable = shownAs<AccountUnavailableView>();
    EXPECT_EQ(server.requests().size(), 3) << "three tries, each ending with the REST read";

    // The record appears: "Réessayer" loads it again and the owner reaches the shell.
    putUserRecord(QStringLiteral("owner"));
    QTest::mouseClick(unavailable->findChild<QPushButton*>(QStringLiteral("accountRetry")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return shownAs<DesktopShell>() != nullptr; }, 10000));

    // Without a record again, "Se déconnecter" leaves.
    runTask(db->collection(QStringLiteral("users")).doc(owner.uid).remove());
    // The loaded record is dropped by hand so that it is read again and the removal is noticed.
    // The pointer kept from the first failure belongs to a view since replaced, hence the new
    // lookup below.
    container.invalidate(userModelProvider);
    ASSERT_TRUE(waitWhileTimePasses([this] { return shownAs<AccountUnavailableView>() != nullptr; }));
    unavailable = shownAs<AccountUnavailableView>();
    QTest::mouseClick(unavailable->findChild<QPushButton*>(QStringLiteral("accountSignOut")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return shownAs<LoginScreen>() != nullptr; }, 10000));
    EXPECT_FALSE(signedIn());
}

// Signed in as the owner, with the shell on screen.
class SignedInShellTest : public GatesTest {
protected:
    // The record is stored before the sign-in, so the gate finds an owner at its first try. A
    // failed ASSERT in SetUp makes gtest skip the test body, so the tests can use the shell
    // pointer without checking it.
    void SetUp() override {
        GatesTest::SetUp();
        putUserRecord(QStringLiteral("owner"));
        signInDirectly();
        start();
        ASSERT_TRUE(QTest::qWaitFor([this] { return shownAs<DesktopShell>() != nullptr; }, 10000));
        shell = shownAs<DesktopShell>();
    }
    // Null when no dialog is open or the open one lacks the button. The cast is needed because the
    // window is const inside this const method while the lookup takes a plain pointer.
    QPushButton* dialogButton(const char* name) const {
        DialogOverlay* top = DialogOverlay::topmost(const_cast<QMainWindow*>(&window));
        return top ? top->findChild<QPushButton*>(QLatin1String(name)) : nullptr;
    }

    DesktopShell* shell = nullptr;
};

TEST_F(SignedInShellTest, SignOutWaitsForTheConfirmation) {
    runTask(container.notifier(localeProvider).setLocale(QStringLiteral("fr")));
    // A section other than the first, 0, is chosen so that a shell rebuilt by a cancelled sign-out
    // would be noticed.
    shell->selectSection(9);
    for (bool cancelByBarrier : {false, true}) {
        QTest::mouseClick(shell->sidebar()->logoutEntry(), Qt::LeftButton);
        drainEvents();
        ASSERT_NE(dialogButton("confirmCancelButton"), nullptr);
        // The point (4, 4) lies near the corner of the overlay, outside the dialog's panel, so the
        // click lands on the barrier. It must cancel just as the button does.
        if (cancelByBarrier) QTest::mouseClick(DialogOverlay::topmost(&window), Qt::LeftButton, {}, QPoint(4, 4));
        else QTest::mouseClick(dialogButton("confirmCancelButton"), Qt::LeftButton);
        settle();
        EXPECT_EQ(DialogOverlay::topmost(&window), nullptr);
        EXPECT_TRUE(signedIn());
        EXPECT_EQ(shownAs<DesktopShell>(), shell);
        EXPECT_EQ(shell->selectedSection(), 9);
    }

    QTest::mouseClick(shell->sidebar()->logoutEntry(), Qt::LeftButton);
    drainEvents();
    EXPECT_EQ(dialogButton("confirmAcceptButton")->text(), QStringLiteral("Déconnexion"));
    QTest::mouseClick(dialogButton("confirmAcceptButton"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return shownAs<LoginScreen>() != nullptr; }, 10000));
    EXPECT_FALSE(signedIn());
    EXPECT_EQ(shownAs<LoginScreen>()->errorText(), std::nullopt);
}

TEST_F(SignedInShellTest, TheDisplayNameIsTheMemberAtTheDeskElseTheAccountsName) {
    // This is the name in the stored record. A member set as active below takes its place, and
    // clearing the member brings the account's name back.
    EXPECT_EQ(shell->sidebar()->displayName(), QStringLiteral("Salma Idrissi"));

    TeamMemberModel::Fields karim;
    karim.name = QStringLiteral("Karim");
    container.set(activeTeamMemberProvider, TeamMemberModel(karim));
    EXPECT_EQ(shell->sidebar()->displayName(), QStringLiteral("Karim"));
    container.set(activeTeamMemberProvider, std::nullopt);

    // An empty full name is still the account's name.
    putUserRecord(QStringLiteral("owner"), QString());
    container.invalidate(userModelProvider);
    ASSERT_TRUE(QTest::qWaitFor([this] { return shell->sidebar()->displayName().isEmpty(); }, 10000));
    EXPECT_EQ(shownAs<DesktopShell>(), shell) << "the shell stays while the record loads again";
}

TEST_F(SignedInShellTest, ArabicMirrorsTheWindowAndRelabelsItKeepingTheShell) {
    shell->selectSection(6);
    // The view is taken before the language changes, so that comparing the pointer later proves it
    // was relabelled in place and not rebuilt. The title is looked up at each call, so it gives
    // the current text.
    QWidget* clients = shell->sectionView(6);
    const auto clientsTitle = [clients] { return clients->findChild<QLabel*>(QStringLiteral("clientsTitle"))->text(); };
    const auto sidebarLeft = [this] { return shell->sidebar()->mapTo(&window, QPoint(0, 0)).x(); };
    EXPECT_EQ(sidebarLeft(), 0);

    runTask(container.notifier(localeProvider).setLocale(QStringLiteral("ar")));
    settle();
    EXPECT_EQ(QApplication::layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(shell->layoutDirection(), Qt::RightToLeft);
    // This is the x of the sidebar's left edge, so it cannot reach the window's width; past the
    // middle is enough to show that it changed sides.
    EXPECT_GT(sidebarLeft(), window.width() / 2) << "the sidebar moves to the right edge";
    EXPECT_EQ(shell->sidebar()->item(0)->text(), QStringLiteral("لوحة التحكم"));
    EXPECT_EQ(clientsTitle(), QStringLiteral("عملائي"));
    EXPECT_EQ(shownAs<DesktopShell>(), shell);
    EXPECT_EQ(shell->sectionView(6), clients);
    EXPECT_EQ(shell->selectedSection(), 6);

    // Going back to French checks the reverse change and also restores the layout direction, which
    // is shared by the whole process and would otherwise mirror later tests.
    runTask(container.notifier(localeProvider).setLocale(QStringLiteral("fr")));
    settle();
    EXPECT_EQ(QApplication::layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(sidebarLeft(), 0);
    EXPECT_EQ(shell->sidebar()->item(0)->text(), QStringLiteral("Dashboard"));
    EXPECT_EQ(clientsTitle(), QStringLiteral("Mes clients"));
}

}  // namespace
