#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// What the window shows when the program cannot start: the reason, what to do about it, and a
// button that closes the window. The texts come from whoever knows the failure (the host when
// the application library is missing, the application when its start-up stopped), already in
// the user's language.
class StartupFailurePage : public QWidget {
    Q_OBJECT
public:
    struct Texts {
        QString heading;
        QString reason;
        QString advice;
        QString quit;
    };

    explicit StartupFailurePage(const Texts& texts, QWidget* parent = nullptr);

signals:
    void quitRequested();
};
