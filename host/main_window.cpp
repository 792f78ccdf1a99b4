#include "host/main_window.h"

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!std::exchange(m_shown, true)) emit firstShown();
}
