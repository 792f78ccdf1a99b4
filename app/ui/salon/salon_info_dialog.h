#pragma once

#include "app/core/forms/salon_profile_form.h"
#include "app/ui/kit/desktop_dialog.h"

#include <QWidget>
#include <functional>
#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QPushButton;

// The body of the dialog that edits the salon's name, address and city. Its button is disabled
// while the save runs; a failed save keeps the dialog as typed and says why; a done save closes it.
class SalonInfoDialog : public QWidget {
    Q_OBJECT
public:
    // Writes the changed keys; fails with the write's error.
    using Save = std::function<QCoro::Task<>(firestore::Map changes)>;

    SalonInfoDialog(SalonProfileForm form, Save save, DialogHandle<> handle, QWidget* parent = nullptr);

private:
    void submit();

    SalonProfileForm m_form;
    Save m_save;
    DialogHandle<> m_handle;
    QLabel* m_error;
    QPushButton* m_button;
};
