/*
 * Drives the shell by two routes, a section number written to desktopNavProvider and a click on a
 * sidebar entry, then checks the selection, the highlight and the views. Numbers 0 to 12 are the
 * sidebar's items, 13 is settings and 14 payments. A request in that range is applied and reset to
 * nullopt; one outside it stays in the provider and changes nothing. A section has no view until
 * it is first shown, and keeps that view afterwards.
 */
#include "app/core/providers/desktop_nav_provider.h"
#include "app/ui/shell/desktop_shell.h"
#include "app/ui/shell/sidebar.h"
#include "platform/state/container.h"
#include "support/run_task.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::drainEvents;

namespace {

class DesktopShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The window takes ownership of the shell, so `shell` is only a borrowed pointer.
        window.setCentralWidget(shell = new DesktopShell(container));
        window.resize(1280, 800);
        window.show();
        // Visibility and scroll checks need a window that is really shown and laid out.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    void request(std::optional<int> section) { container.set(desktopNavProvider, section); }
    std::optional<int> pendingRequest() { return container.read(desktopNavProvider); }
    // Collects every selected entry in ascending order, so comparing with {n} also proves that
    // nothing else is highlighted. The sign-out entry is not covered.
    std::vector<int> highlighted() const {
        std::vector<int> on;
        for (int n = 0; n < 13; ++n)
            if (shell->sidebar()->item(n)->isSelected()) on.push_back(n);
        if (shell->sidebar()->settingsEntry()->isSelected()) on.push_back(13);
        if (shell->sidebar()->paymentsEntry()->isSelected()) on.push_back(14);
        return on;
    }

    // Declared before the window so that it is destroyed after it, since the shell inside holds on
    // to the container.
    state::Container container;
    QMainWindow window;
    DesktopShell* shell = nullptr;
};

TEST_F(DesktopShellTest, StartsOnTheDashboardWithNoOtherSectionBuilt) {
    EXPECT_EQ(shell->selectedSection(), 0);
    // Nobody's record is known: the owner's word stands in, French without translations.
    EXPECT_EQ(shell->sidebar()->displayName(), QStringLiteral("Propriétaire"));
    EXPECT_EQ(highlighted(), std::vector<int>{0});
    for (int n = 1; n < 15; ++n) EXPECT_EQ(shell->sectionView(n), nullptr) << n;
    ASSERT_NE(shell->sectionView(0), nullptr);
    EXPECT_TRUE(shell->sectionView(0)->isVisible());
}

TEST_F(DesktopShellTest, AppliesAndClearsEveryRequestFrom0To14) {
    // Starting at 14 makes the later 0 a real change rather than the initial state, and ending at
    // 11 sets up the repeated request below.
    for (int n : {14, 0, 7, 3, 13, 12, 1, 2, 4, 5, 6, 8, 9, 10, 11}) {
        request(n);
        EXPECT_EQ(shell->selectedSection(), n);
        // No events are drained after the request, so the shell has to apply and clear it before
        // set() returns.
        EXPECT_EQ(pendingRequest(), std::nullopt) << n;
        EXPECT_EQ(highlighted(), std::vector<int>{n});
        ASSERT_NE(shell->sectionView(n), nullptr);
        EXPECT_TRUE(shell->sectionView(n)->isVisible()) << n;
    }
    // Asking again for the section already shown changes nothing on screen and still clears.
    request(11);
    EXPECT_EQ(shell->selectedSection(), 11);
    EXPECT_EQ(pendingRequest(), std::nullopt);
}

TEST_F(DesktopShellTest, TheSidebarScrollsToASectionAskedForBelowItsFold) {
    QScrollArea* list = shell->sidebar()->list();
    // The whole entry must fit: in a viewport 600 high, an entry 40 high is in view with its top
    // at 560 but not at 561, nor at -1.
    const auto inView = [&](QWidget* entry) {
        const int top = entry->mapTo(list->viewport(), QPoint()).y();
        return top >= 0 && top + entry->height() <= list->viewport()->height();
    };
    SidebarEntry* messages = shell->sidebar()->item(11);
    ASSERT_FALSE(inView(messages)) << "at 1280x800 the messages entry starts below the list's fold";
    request(11);  // as a dashboard card does
    drainEvents();
    EXPECT_TRUE(inView(messages));
    request(0);
    drainEvents();
    EXPECT_TRUE(inView(shell->sidebar()->item(0)));
}

TEST_F(DesktopShellTest, IgnoresRequestsOutside0To14AndLeavesThem) {
    // Starting from 4 rather than 0 means a fallback to the first section would be noticed.
    request(4);
    for (int n : {15, -1, 99}) {
        request(n);
        EXPECT_EQ(shell->selectedSection(), 4);
        EXPECT_EQ(pendingRequest(), n);
        // Only 0 and 4 have been shown, so a view at 14 or 1 would mean a bad number had been
        // turned into a real section.
        EXPECT_EQ(shell->sectionView(n == 15 ? 14 : 1), nullptr);
    }
}

TEST_F(DesktopShellTest, ARequestWrittenBeforeTheShellExistedIsNotApplied) {
    // With the shell gone, nothing reacts to the write, and the new shell finds the request
    // already pending.
    delete shell;
    request(6);
    window.setCentralWidget(shell = new DesktopShell(container));
    EXPECT_EQ(shell->selectedSection(), 0);
    EXPECT_EQ(pendingRequest(), 6);
}

TEST_F(DesktopShellTest, ASectionKeepsItsViewAndStateWhenTheOwnerComesBack) {
    QTest::mouseClick(shell->sidebar()->item(6), Qt::LeftButton);
    QWidget* clients = shell->sectionView(6);
    ASSERT_NE(clients, nullptr);
    clients->setProperty("scrolledTo", 240);  // stands for any state the view holds

    QTest::mouseClick(shell->sidebar()->settingsEntry(), Qt::LeftButton);
    EXPECT_FALSE(clients->isVisible());
    QTest::mouseClick(shell->sidebar()->item(6), Qt::LeftButton);
    EXPECT_EQ(shell->sectionView(6), clients);
    // A new widget could reuse the old address, so the property confirms that this is the same
    // object.
    EXPECT_EQ(clients->property("scrolledTo").toInt(), 240);
    EXPECT_TRUE(clients->isVisible());
    EXPECT_TRUE(shell->isVisited(13));
    EXPECT_FALSE(shell->isVisited(5));
}

TEST_F(DesktopShellTest, BottomEntriesSelectSettingsAndPaymentsAndSignOutIsNeverHighlighted) {
    QTest::mouseClick(shell->sidebar()->paymentsEntry(), Qt::LeftButton);
    EXPECT_EQ(shell->selectedSection(), 14);
    EXPECT_EQ(highlighted(), std::vector<int>{14});
    QTest::mouseClick(shell->sidebar()->settingsEntry(), Qt::LeftButton);
    EXPECT_EQ(shell->selectedSection(), 13);
    EXPECT_EQ(highlighted(), std::vector<int>{13});
    // Checked directly because highlighted() does not look at this entry.
    EXPECT_FALSE(shell->sidebar()->logoutEntry()->isSelected());
}

}  // namespace
