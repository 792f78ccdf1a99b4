/*
 * Reports the window's first appearance and, on a failed start, puts an explanatory page in its
 * place.
 */
#include "host/main_window.h"

#include "host/startup_failure_page.h"

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Hiding and showing the window again brings another show event; the exchanged flag lets only
    // the first one emit.
    if (!std::exchange(m_shown, true)) emit firstShown();
}

void MainWindow::showStartupFailure(const QString& heading, const QString& reason, const QString& advice,
                                    const QString& quit) {
    m_failed = true;
    auto* page = new StartupFailurePage({heading, reason, advice, quit}, this);
    connect(page, &StartupFailurePage::quitRequested, this, &QWidget::close);
    setCentralWidget(page);
    if (windowTitle().isEmpty()) setWindowTitle(QStringLiteral("Corvane Desktop"));
    if (!isVisible()) {
        resize(640, 360);
        show();
    }
    raise();
    activateWindow();
}
