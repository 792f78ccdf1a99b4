#pragma once

#include <QMainWindow>

// The program's one window. The application code prepares its size, title and content; the host
// only learns when it is first on screen, and shows why the program cannot start when it cannot.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    using QMainWindow::QMainWindow;

    // Shows the reason and what to do in place of the application, and the window itself if it
    // is not on screen yet; its button closes the window. The program then ends with a failure
    // status (startupFailed()). Invokable by name: the application code knows the window only
    // as a QMainWindow. The texts are in the user's language.
    Q_INVOKABLE void showStartupFailure(const QString& heading, const QString& reason,
                                        const QString& advice, const QString& quit);
    bool startupFailed() const { return m_failed; }

signals:
    void firstShown();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_shown = false;
    bool m_failed = false;
};
