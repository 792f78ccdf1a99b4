/*
 * Checks the failure page of the main window from outside, by calling it up, reading its labels
 * and clicking its button. Method and object names are looked up as strings at run time, so
 * renaming one in the window still compiles and only fails here.
 */
#include "host/main_window.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A missing label yields a marker text, so the comparison fails readably instead of dereferencing
// null.
QString labelText(const QWidget& window, const char* name) {
    const auto* label = window.findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<missing>");
}

// The application code knows the window only as a QMainWindow and reaches the failure page by
// name, as the application's start-up does.
TEST(MainWindow, AStartupFailureShowsTheReasonAndWhatToDoUntilTheUserQuits) {
    MainWindow window;
    QMainWindow* seenByTheApplication = &window;
    // The spy counts only signals emitted after its creation, so it has to precede the call that
    // shows the window.
    QSignalSpy shown(&window, &MainWindow::firstShown);
    // The method is looked up in the object's real class, so the base pointer suffices, but name
    // and argument types must match or the call returns false. Within one thread it runs at once,
    // so its effects can be checked right after.
    ASSERT_TRUE(QMetaObject::invokeMethod(seenByTheApplication, "showStartupFailure",
                                          Q_ARG(QString, "Impossible de démarrer"),
                                          Q_ARG(QString, "store already in use"),
                                          Q_ARG(QString, "Fermez l'autre fenêtre."), Q_ARG(QString, "Quitter")));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(shown.count(), 1);
    EXPECT_TRUE(window.startupFailed());
    EXPECT_EQ(labelText(window, "startupFailureHeading"), "Impossible de démarrer");
    EXPECT_EQ(labelText(window, "startupFailureReason"), "store already in use");
    EXPECT_EQ(labelText(window, "startupFailureAdvice"), "Fermez l'autre fenêtre.");

    auto* quit = window.findChild<QPushButton*>(QStringLiteral("startupFailureQuit"));
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->text(), "Quitter");
    QTest::mouseClick(quit, Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
}

TEST(MainWindow, AWindowThatStartedHasNoFailure) {
    MainWindow window;
    window.show();
    EXPECT_FALSE(window.startupFailed());
}

}  // namespace
