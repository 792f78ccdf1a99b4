#pragma once

#include "app/core/forms/member_forms.h"
#include "app/ui/kit/desktop_dialog.h"

#include <QWidget>
#include <functional>
#include <qcoro/qcorotask.h>

namespace async {
class Clock;
}

class QDateEdit;
class QLabel;
class QPushButton;

// The body of a stored member's dialog: the role, the services performed and the days away, with
// a save and a removal (after a confirmation). Name, role and PIN are not changed here. Its
// buttons are disabled while a write runs; a failed write keeps the dialog as edited and says
// why; a done one closes it.
class MemberDialog : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        // Applies the edits to the member as stored; fails with the write's error.
        std::function<QCoro::Task<>(QList<DatabaseService::ListEdit>)> save;
        // Removes the member with its place in the salon's services.
        std::function<QCoro::Task<>()> remove;
    };

    // clock gives the day a new unavailable date starts from.
    MemberDialog(const TeamMemberModel& member, MemberEditForm form, Actions actions, async::Clock& clock,
                 DialogHandle<> handle, QWidget* parent = nullptr);

    const MemberEditForm& form() const { return m_form; }

private:
    void showDates();
    void save();
    QCoro::Task<> remove();

    QString m_name;
    MemberEditForm m_form;
    Actions m_actions;
    DialogHandle<> m_handle;
    QWidget* m_dates;
    QDateEdit* m_newDate;
    QLabel* m_error;
    QPushButton* m_save;
    QPushButton* m_delete;
};
