#pragma once

#include "app/core/models/appointment_model.h"
#include "app/core/models/team_member_model.h"
#include "app/ui/kit/desktop_dialog.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>

class DatabaseService;
class QComboBox;
class QLabel;
namespace state {
class Container;
}

// Opens the detail of an appointment in the dialog frame over context's window and returns at
// once. The dialog shows the appointment as it was when opened, offers the status changes its
// status allows and the assignment to a team member; each change is written, the appointment
// list is refreshed, and the dialog closes (if the opening screen is still there). While a change
// is written the dialog stays and its controls wait; a change that fails keeps it open and says
// why. The changes are written through db, the opening screen's service.
void showAppointmentDetailDialog(QWidget* context, state::Container& container, const AppointmentModel& appointment,
                                 std::shared_ptr<const DatabaseService> db);

// The members the assignment offers: the active ones that do the appointment's service (no
// assigned services means every service); all active ones when none of them does.
QList<TeamMemberModel> assignableMembers(const QList<TeamMemberModel>& team, const QString& serviceName);

// The dialog's body.
class AppointmentDetailBody : public QWidget {
    Q_OBJECT
public:
    AppointmentDetailBody(state::Container& container, const AppointmentModel& appointment,
                          std::shared_ptr<const DatabaseService> db, QWidget* opener, DialogHandle<> handle,
                          QWidget* parent = nullptr);

    // The drop-down, or nullptr when no member can be offered.
    QComboBox* memberChoice() const { return m_members; }

private:
    using Write = std::function<QCoro::Task<>(const DatabaseService&)>;

    void addStatusButtons(class QVBoxLayout* column);
    void addMemberChoice(class QVBoxLayout* column, const QList<TeamMemberModel>& members);
    void chooseMember(int index);
    void setStatus(const QString& status);
    // Writes one change (none: nothing to write), then refreshes the list and closes the dialog.
    QCoro::Task<> writeAndClose(Write write);

    state::Container& m_container;
    AppointmentModel m_appointment;
    std::shared_ptr<const DatabaseService> m_db;
    QPointer<QWidget> m_opener;
    DialogHandle<> m_handle;
    QComboBox* m_members = nullptr;
    QList<QWidget*> m_controls;  // the status buttons and the member choice
    QLabel* m_error = nullptr;
};
