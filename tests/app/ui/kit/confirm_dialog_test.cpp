/*
 * Drives the confirmation dialog with simulated clicks and keys and checks the answer its task
 * gives back: true, false or nothing. Each test opens a dialog on the fixture's window, finds the
 * topmost overlay and its buttons by object name, acts on them, then runs the task to read the
 * answer. Pending events are drained after opening, before the widgets are used, and again before
 * checking which overlay is left.
 */
#include "app/ui/kit/confirm_dialog.h"
#include "app/ui/kit/dialog_overlay.h"
#include "support/run_task.h"
#include "window_fixture.h"

#include <QLabel>
#include <QPushButton>

using testing_support::drainEvents;
using testing_support::runTask;

namespace {

// Lookups go through whichever overlay is topmost at the time of the call. With two dialogs
// stacked, button() therefore reaches the upper one, and it may only be called while a dialog is
// open.
class ConfirmDialogTest : public WindowFixture {
public:
    // Returns the task still pending, with the dialog already shown, so a test can press its
    // buttons first and collect the answer afterwards.
    QCoro::Task<std::optional<bool>> open(bool destructive = false) {
        auto task = showConfirmDialog(window.get(), QStringLiteral("Déconnexion"),
                                      QStringLiteral("Voulez-vous vous déconnecter ?"), QStringLiteral("Annuler"),
                                      QStringLiteral("Déconnexion"), destructive);
        drainEvents();
        return task;
    }
    DialogOverlay* top() const { return DialogOverlay::topmost(window.get()); }
    QPushButton* button(const char* name) const { return top()->findChild<QPushButton*>(QLatin1String(name)); }
};

// Declining and leaving are told apart: Cancel gives false, while the barrier and Escape give no
// value. An optional holding false does not equal nullopt, so mixing them up fails the comparison.
TEST_F(ConfirmDialogTest, AnswersYesNoOrNothing) {
    struct Case {
        const char* how;
        std::function<void(ConfirmDialogTest&)> act;
        std::optional<bool> answer;
    } cases[] = {
        {"confirm", [](ConfirmDialogTest& t) { QTest::mouseClick(t.button("confirmAcceptButton"), Qt::LeftButton); }, true},
        {"cancel", [](ConfirmDialogTest& t) { QTest::mouseClick(t.button("confirmCancelButton"), Qt::LeftButton); }, false},
        {"barrier", [](ConfirmDialogTest& t) { QTest::mouseClick(t.top(), Qt::LeftButton, {}, QPoint(4, 4)); }, std::nullopt},
        {"escape", [](ConfirmDialogTest&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        auto task = open();
        ASSERT_NE(top(), nullptr);
        c.act(*this);
        EXPECT_EQ(runTask(std::move(task)), c.answer);
        drainEvents();
        EXPECT_EQ(top(), nullptr);
    }
}

// The destructive flag changes the accept button's variant and nothing else checked here: both
// passes expect the same texts and the same true answer.
TEST_F(ConfirmDialogTest, ShowsItsTextsAndMarksDestructiveActions) {
    for (bool destructive : {false, true}) {
        auto task = open(destructive);
        EXPECT_EQ(top()->findChild<QLabel*>(QStringLiteral("confirmTitle"))->text(), QStringLiteral("Déconnexion"));
        EXPECT_EQ(top()->findChild<QLabel*>(QStringLiteral("confirmText"))->text(),
                  QStringLiteral("Voulez-vous vous déconnecter ?"));
        EXPECT_EQ(button("confirmCancelButton")->text(), QStringLiteral("Annuler"));
        EXPECT_EQ(button("confirmAcceptButton")->property("variant").toString(),
                  destructive ? QStringLiteral("danger") : QStringLiteral("primary"));
        QTest::mouseClick(button("confirmAcceptButton"), Qt::LeftButton);
        EXPECT_EQ(runTask(std::move(task)), true);
    }
}

TEST_F(ConfirmDialogTest, AConfirmationOverAFormClosesAloneOnCancel) {
    auto form = showConfirmDialog(window.get(), QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("Non"),
                                  QStringLiteral("Oui"));
    drainEvents();
    DialogOverlay* lower = top();
    auto upper = open();
    QTest::mouseClick(button("confirmCancelButton"), Qt::LeftButton);
    EXPECT_EQ(runTask(std::move(upper)), false);
    drainEvents();
    // Comparing with the pointer kept before the second dialog opened shows that the same lower
    // overlay survived, not merely that some dialog is open.
    EXPECT_EQ(top(), lower);
    DialogOverlay::closeTopmost(window.get());
    EXPECT_EQ(runTask(std::move(form)), std::nullopt);
}

}  // namespace
