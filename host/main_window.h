#pragma once

#include <QMainWindow>

// The program's one window. The application code prepares its size, title and content; the host
// only learns when it is first on screen.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    using QMainWindow::QMainWindow;

signals:
    void firstShown();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_shown = false;
};
