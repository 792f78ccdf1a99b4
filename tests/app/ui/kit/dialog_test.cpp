/*
 * Exercises the framed dialog from opening to answer: its layout, the ways of closing it,
 * stacking, and what happens when a write or the window's end gets in the way. showDesktopDialog
 * returns a task for the answer, while a body built by callback receives a handle that can
 * complete the dialog with a value or close it without one. The tests act while the task is
 * pending, then run it to read the answer. An empty optional means the dialog ended without a
 * value.
 */
#include "app/ui/kit/desktop_dialog.h"
#include "support/run_task.h"
#include "window_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

using testing_support::drainEvents;
using testing_support::runTask;

namespace {

class DesktopDialogTest : public WindowFixture {
public:
    // Opens a frame dialog with a small body and keeps its handle.
    QCoro::Task<std::optional<int>> open(const QString& title = QStringLiteral("Nouveau rendez-vous"), int width = 500) {
        // The body comes from a callback here because it needs the dialog's handle. Tests that
        // have no use for the handle pass a ready widget instead.
        auto task = showDesktopDialog<int>(
            window.get(), title,
            [this](DialogHandle<int> h) {
                handle = h;
                return new QLabel(QStringLiteral("Contenu"));
            },
            width);
        drainEvents();
        return task;
    }

    // Null once no dialog is open, so closeButton() may only be called while one is.
    DialogOverlay* top() const { return DialogOverlay::topmost(window.get()); }
    QToolButton* closeButton() const { return top()->findChild<QToolButton*>(QStringLiteral("dialogCloseButton")); }

    // Handle of the dialog opened last through open(). The next open() overwrites it, so a test
    // that needs an earlier dialog's handle copies it first.
    DialogHandle<int> handle;
};

// The overlay fills the window's central area, and only the card takes the requested width,
// checked at 500 and 550.
TEST_F(DesktopDialogTest, FrameShowsTitleAndBodyAtItsWidthOverTheCentralArea) {
    for (int width : {500, 550}) {
        auto task = open(QStringLiteral("Modifier le salon"), width);
        DialogOverlay* overlay = top();
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->parentWidget(), central());
        EXPECT_EQ(overlay->geometry(), central()->rect());
        EXPECT_EQ(overlay->card()->width(), width);
        EXPECT_EQ(overlay->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("Modifier le salon"));
        auto* body = overlay->findChild<QWidget*>(QStringLiteral("dialogBody"));
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->isVisible());
        // Exactly one label is expected under dialogBody: the title has to stay outside the part
        // that holds the content.
        const QList<QLabel*> labels = body->findChildren<QLabel*>();
        ASSERT_EQ(labels.size(), 1);
        EXPECT_EQ(labels.front()->text(), QStringLiteral("Contenu"));
        handle.close();
        EXPECT_EQ(runTask(std::move(task)), std::nullopt);
    }
}

TEST_F(DesktopDialogTest, ClickOutsideTheCardClosesWithNoAnswerAndInsideDoesNot) {
    auto task = open();
    DialogOverlay* overlay = top();
    QWidget* card = overlay->card();

    // Inside: on the card's own surface, on the body text and on the title.
    QTest::mouseClick(overlay, Qt::LeftButton, {}, card->geometry().center());
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() - 3, card->height() - 3));
    QTest::mouseClick(overlay->findChild<QLabel*>(QStringLiteral("dialogTitle")), Qt::LeftButton);
    drainEvents();
    ASSERT_EQ(top(), overlay);
    EXPECT_TRUE(handle.isOpen());

    // Five pixels left of the card and level with its upper part: just off the edge, so the click
    // belongs to the barrier.
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(card->geometry().left() - 5, card->geometry().top() + 10));
    EXPECT_FALSE(handle.isOpen());
    EXPECT_EQ(runTask(std::move(task)), std::nullopt);
    drainEvents();
    EXPECT_EQ(top(), nullptr);
    // topmost() returning null is not enough: the overlay must also be gone from the children of
    // the central area, where it would go on covering the page.
    EXPECT_TRUE(central()->findChildren<DialogOverlay*>().isEmpty());
}

TEST_F(DesktopDialogTest, CloseButtonAndEscapeGiveNoAnswer) {
    const std::function<void(DesktopDialogTest&)> closers[] = {
        [](DesktopDialogTest& t) { QTest::mouseClick(t.closeButton(), Qt::LeftButton); },
        [](DesktopDialogTest&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); },
    };
    for (const auto& closeIt : closers) {
        auto task = open();
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        // Escape goes to the widget with the focus, so opening must move the focus into the
        // dialog. isAncestorOf is false for the widget itself, hence the separate case of the
        // overlay holding the focus.
        EXPECT_TRUE(top()->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == top());
        closeIt(*this);
        EXPECT_EQ(runTask(std::move(task)), std::nullopt);
        EXPECT_EQ(top(), nullptr);
    }
}

TEST_F(DesktopDialogTest, NothingClosesADialogWhileItWrites) {
    auto task = open();
    DialogOverlay* overlay = top();
    {
        // The hold lasts as long as this object, so it needs a name: an unnamed temporary would
        // end the hold on this very line. Leaving the inner block releases it.
        const DialogWriting writing = handle.holdOpen();
        EXPECT_FALSE(closeButton()->isEnabled());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(3, 3));
        QTest::mouseClick(closeButton(), Qt::LeftButton);
        handle.close();
        // A completion during the hold is dropped, not kept for later: after the Escape below, the
        // task gives no value and not 1.
        handle.complete(1);
        drainEvents();
        EXPECT_TRUE(handle.isOpen());
        EXPECT_EQ(top(), overlay);
    }
    EXPECT_TRUE(closeButton()->isEnabled()) << "the write is over";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(runTask(std::move(task)), std::nullopt);
}

TEST_F(DesktopDialogTest, CompletionGivesItsValueAndClosesOnlyOnce) {
    auto task = open();
    // Copies of a handle act on the same dialog. Once one has completed it, the other sees it
    // closed, and the first value, 7, stands against the later 9.
    const DialogHandle<int> copy = handle;
    handle.complete(7);
    copy.complete(9);  // a second write finishing late
    copy.close();
    EXPECT_FALSE(copy.isOpen());
    EXPECT_EQ(runTask(std::move(task)), 7);
    drainEvents();
    EXPECT_EQ(top(), nullptr);
}

// A handle is tied to its own dialog, not to whichever is on top. Completing A after its Escape
// neither closes B nor turns A's missing answer into 1.
TEST_F(DesktopDialogTest, LateCompletionOfAClosedDialogLeavesTheNextOneOpen) {
    auto first = open(QStringLiteral("A"));
    DialogHandle<int> firstHandle = handle;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    auto second = open(QStringLiteral("B"));
    firstHandle.complete(1);  // the first dialog's write completes after it was closed
    EXPECT_TRUE(handle.isOpen());
    EXPECT_EQ(runTask(std::move(first)), std::nullopt);
    handle.complete(2);
    EXPECT_EQ(runTask(std::move(second)), 2);
}

TEST_F(DesktopDialogTest, StackedDialogsCloseTopMostFirst) {
    auto lower = open(QStringLiteral("A"));
    DialogHandle<int> lowerHandle = handle;
    DialogOverlay* lowerOverlay = top();
    auto upper = open(QStringLiteral("B"));
    DialogOverlay* upperOverlay = top();
    ASSERT_NE(lowerOverlay, upperOverlay);

    // The focus is in the upper dialog, so Escape ends that one alone. The lower handle and
    // overlay are checked to be still open.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(runTask(std::move(upper)), std::nullopt);
    EXPECT_TRUE(lowerHandle.isOpen());
    EXPECT_EQ(top(), lowerOverlay);

    // The barrier of the remaining dialog now takes the click.
    QTest::mouseClick(lowerOverlay, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(runTask(std::move(lower)), std::nullopt);
    // With no dialog left, closeTopmost reports false, so a caller can tell that nothing was
    // closed.
    EXPECT_FALSE(DialogOverlay::closeTopmost(window.get()));
}

TEST_F(DesktopDialogTest, TallBodyScrollsUnderAFixedTitleBar) {
    auto* tall = new QWidget;
    // Taller than the card may become, which forces the body to scroll: the card is capped at 85
    // percent of the window's height.
    tall->setMinimumHeight(2000);
    auto task = showDesktopDialog<int>(window.get(), QStringLiteral("Long"), tall);
    drainEvents();
    QWidget* card = top()->card();
    EXPECT_LE(card->height(), static_cast<int>(window->height() * 0.85));
    EXPECT_GT(card->height(), window->height() / 2);
    auto* scroll = card->findChild<QScrollArea*>(QStringLiteral("dialogScroll"));
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    QToolButton* close = closeButton();
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    EXPECT_TRUE(close->isVisible());
    // The button's centre is mapped into the card's coordinates before the check. Scrolled to the
    // very end, the title bar must still be inside the card and not carried off with the body.
    EXPECT_TRUE(card->rect().contains(close->mapTo(card, close->rect().center())));

    // The window shrinks to its minimum: the barrier and the card follow.
    window->resize(1024, 700);
    drainEvents();
    EXPECT_EQ(top()->geometry(), central()->rect());
    // For a window 700 high the cap is 595. The card was laid out for the earlier size, so it has
    // to be fitted again when the window changes.
    EXPECT_LE(card->height(), static_cast<int>(700 * 0.85));
    EXPECT_TRUE(central()->rect().contains(card->geometry()));
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_EQ(runTask(std::move(task)), std::nullopt);
}

TEST_F(DesktopDialogTest, CardFollowsItsBodyWhenTheBodyGrows) {
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->addWidget(new QLabel(QStringLiteral("Ligne")));
    auto task = showDesktopDialog<int>(window.get(), QStringLiteral("Formulaire"), body);
    drainEvents();
    const int before = top()->card()->height();
    // The fields are added once the dialog is open. Five of them must add more than 100 pixels, so
    // a card that kept its first height, or made room for a single field, would fail.
    for (int i = 0; i < 5; ++i) layout->addWidget(new QLineEdit);
    drainEvents(6);
    EXPECT_GT(top()->card()->height(), before + 100);
    DialogOverlay::closeTopmost(window.get());
    EXPECT_EQ(runTask(std::move(task)), std::nullopt);
}

TEST_F(DesktopDialogTest, TabKeepsTheFocusInsideTheDialog) {
    // A field outside the dialog that could take the focus: it is where Tab would lead if the
    // focus got out.
    auto* behind = new QLineEdit(central());
    behind->show();
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    auto* first = new QLineEdit;
    auto* second = new QLineEdit;
    layout->addWidget(first);
    layout->addWidget(second);
    auto task = showDesktopDialog<int>(window.get(), QStringLiteral("Formulaire"), body);
    drainEvents();
    first->setFocus();
    // Six steps are more than the two fields need, so the focus has to go round inside the dialog
    // and not merely move along it once.
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), behind);
        EXPECT_TRUE(top()->isAncestorOf(QApplication::focusWidget()));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(runTask(std::move(task)), std::nullopt);
}

TEST_F(DesktopDialogTest, TitleBarMirrorsInRightToLeft) {
    for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        window->setLayoutDirection(direction);
        auto task = open();
        QWidget* card = top()->card();
        auto* title = card->findChild<QLabel*>(QStringLiteral("dialogTitle"));
        // The button and the title may sit in different parents, so both are mapped into the
        // card's coordinates before being compared.
        const QPoint close = closeButton()->mapTo(card, closeButton()->rect().center());
        const QRect titleRect(title->mapTo(card, QPoint()), title->size());
        EXPECT_EQ(close.x() < titleRect.left(), direction == Qt::RightToLeft);
        // The title's text hugs the leading edge, 24 from the card's side either way.
        EXPECT_TRUE(title->alignment() & (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
        // QRect::right() is the last column inside the rectangle, hence the extra 1: on a card 500
        // wide, a title whose right() is 475 leaves 500 - 475 - 1 = 24.
        const int leadingGap = direction == Qt::RightToLeft ? card->width() - titleRect.right() - 1 : titleRect.left();
        EXPECT_EQ(leadingGap, 24);
        handle.close();
        EXPECT_EQ(runTask(std::move(task)), std::nullopt);
    }
}

TEST_F(DesktopDialogTest, ClosingTheWindowEndsTheDialogWithNoAnswer) {
    auto task = open();
    // Destroys the window while the answer is still awaited. The task must end with no value
    // instead of waiting for a dialog that no longer exists.
    window.reset();
    EXPECT_FALSE(handle.isOpen());
    handle.complete(3);  // nothing left to close
    EXPECT_EQ(runTask(std::move(task)), std::nullopt);
}

TEST_F(DesktopDialogTest, ADialogNobodyWaitsForRunsToItsEnd) {
    // Callers open a dialog and return at once, dropping the task.
    bool bodyGone = false;
    {
        auto dropped = open();
        // The flag is declared outside the block because the card is destroyed after the block has
        // ended and the dropped task with it.
        QObject::connect(top()->card(), &QObject::destroyed, [&] { bodyGone = true; });
    }
    ASSERT_TRUE(handle.isOpen());
    handle.complete(5);
    drainEvents();
    // deleteLater works through DeferredDelete events, which processEvents does not handle when
    // called outside an event loop. Sending them here lets the card's destruction be seen within
    // the test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(bodyGone);
    EXPECT_EQ(top(), nullptr);
}

// With no window to open over, the task still ends, and with no value, so callers need no separate
// case for it.
TEST_F(DesktopDialogTest, NoWindowGivesNoAnswer) {
    EXPECT_EQ(runTask(showDesktopDialog<int>(nullptr, QStringLiteral("x"), new QLabel)), std::nullopt);
}

}  // namespace
