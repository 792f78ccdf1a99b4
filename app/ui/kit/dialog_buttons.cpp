/*
 * Creates the two buttons and their row for a dialog's foot; the widgets get a parent once the
 * caller puts the row into a widget's layout.
 */
#include "app/ui/kit/dialog_buttons.h"

#include <QHBoxLayout>
#include <QPushButton>

DialogButtons makeDialogButtons(const DialogButton& cancel, const DialogButton& action, ButtonVariant actionVariant) {
    DialogButtons buttons{new QHBoxLayout, new QPushButton(cancel.text), new QPushButton(action.text)};
    buttons.row->setSpacing(8);
    // The stretch comes first and takes the spare width, which pushes both buttons to the end.
    buttons.row->addStretch(1);
    buttons.cancel->setObjectName(cancel.objectName);
    setButtonVariant(buttons.cancel, ButtonVariant::Text);
    buttons.action->setObjectName(action.objectName);
    setButtonVariant(buttons.action, actionVariant);
    for (QPushButton* button : {buttons.cancel, buttons.action}) {
        button->setCursor(Qt::PointingHandCursor);
        buttons.row->addWidget(button);
    }
    return buttons;
}
