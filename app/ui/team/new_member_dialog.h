#pragma once

#include "app/core/forms/member_forms.h"
#include "app/ui/kit/desktop_dialog.h"

#include <QWidget>
#include <functional>
#include <qcoro/qcorotask.h>

namespace async {
class Clock;
}

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The body of the dialog that adds a team member: name, role, a manager's six-digit PIN (typed
// hidden, digits only) and the services performed. A nameless member is not added; a PIN that is
// not six digits keeps the dialog with a message. The add button is disabled while the member is
// stored; a failed write keeps what was typed and says why.
class NewMemberDialog : public QWidget {
    Q_OBJECT
public:
    // Stores the member; fails with the write's error.
    using Add = std::function<QCoro::Task<>(TeamMemberModel member)>;

    // clock dates the new member.
    NewMemberDialog(NewMemberForm form, QString salonId, Add add, async::Clock& clock, DialogHandle<> handle,
                    QWidget* parent = nullptr);

    const NewMemberForm& form() const { return m_form; }

private:
    void save();

    NewMemberForm m_form;
    QString m_salonId;
    Add m_add;
    async::Clock& m_clock;
    DialogHandle<> m_handle;
    QComboBox* m_role;
    QWidget* m_pinRow;
    QLineEdit* m_pin;
    QLabel* m_error;
    QPushButton* m_button;
};
