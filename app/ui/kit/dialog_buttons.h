#pragma once

#include "app/ui/theme/style_roles.h"

#include <QString>

class QHBoxLayout;
class QPushButton;

// The row at the foot of a dialog: a text button that cancels, then the action, both at the end
// of the row. The dialog connects them.
struct DialogButtons {
    QHBoxLayout* row;
    QPushButton* cancel;
    QPushButton* action;
};

struct DialogButton {
    QString text;
    QString objectName;
};

DialogButtons makeDialogButtons(const DialogButton& cancel, const DialogButton& action, ButtonVariant actionVariant);
