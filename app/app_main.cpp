#include "app/app_main.h"

#include <QMainWindow>

extern "C" void corvaneAppMain(QMainWindow* window) {
    window->setWindowTitle(QStringLiteral("Corvane Desktop"));
    window->resize(1280, 800);
    window->setMinimumSize(1024, 700);
    window->show();
}
