#pragma once

#include "app/core/models/appointment_model.h"
#include "app/core/models/periods.h"
#include "app/ui/appointments/appointment_list_filter.h"
#include "app/ui/booking/booking_tools.h"
#include "app/ui/kit/record_list_model.h"
#include "platform/state/watcher.h"

#include <QWidget>
#include <functional>
#include <map>
#include <qcoro/qcorotask.h>

class Chip;
class ErrorView;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;

// Section 2 of the shell: the salon's appointments of a period, newest first, with a search on
// the client's or the service's name, status chips, the period chips and the button that books
// a new appointment. The period's count is shown before search and filters. The list follows
// the period's appointments live; while they load the last list received (or none) stays, and a
// failed read shows the error with "Réessayer" in place of the list. A click on a row opens the
// appointment's detail.
class AppointmentsScreen : public QWidget {
    Q_OBJECT
public:
    // Opens the booking of a new appointment over window with the screen's tools; true when
    // something was booked.
    using BookingOpener =
        std::function<QCoro::Task<bool>(QWidget* window, state::Container& container, BookingTools tools)>;

    explicit AppointmentsScreen(state::Container& container, BookingOpener openBooking = {},
                                QWidget* parent = nullptr);

    QLineEdit* searchField() const { return m_search; }
    QListView* list() const { return m_list; }
    const RecordListModel<AppointmentModel>& rows() const { return m_rows; }
    const QString& statusFilter() const { return m_status; }

protected:
    void changeEvent(QEvent* event) override;

private:
    QLayout* buildHeader();
    QLayout* buildPeriodChips();
    QLayout* buildStatusRow();
    void setStatus(const QString& status);
    void showPeriod(AppointmentsPeriod period);
    enum class Change { periodChanged, newSelection };
    void showFiltered(Change change);
    void showAppointments(const state::AsyncValue<QList<AppointmentModel>>& period);
    void retranslate();
    void openBooking();

    state::Container& m_container;
    state::Watcher m_watch;
    BookingOpener m_openBooking;
    AppointmentListFilter m_filter;
    QString m_status = QString(AppointmentStatusFilter::all);
    RecordListModel<AppointmentModel> m_rows;

    QLabel* m_title = nullptr;
    QLabel* m_count = nullptr;
    QLineEdit* m_search = nullptr;
    std::map<AppointmentsPeriod, Chip*> m_periodChips;
    std::vector<std::pair<QString, Chip*>> m_statusChips;
    QPushButton* m_new = nullptr;
    QStackedWidget* m_body = nullptr;
    QListView* m_list = nullptr;
    QLabel* m_none = nullptr;
    ErrorView* m_error = nullptr;
    bool m_failed = false;  // the period's read failed: its error stands in for the list
};
