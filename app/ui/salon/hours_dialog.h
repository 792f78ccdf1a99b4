#pragma once

#include "app/core/forms/hours_form.h"
#include "app/ui/kit/desktop_dialog.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <qcoro/qcorotask.h>

class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class ToggleSwitch;

// The body of the opening-hours dialog: one row per day with its switch and, for an open day, the
// opening and closing times. A stored time outside the half hours is offered as it is. A day
// opened or changed to close at or before it opens is refused, naming the day. The save button is
// disabled while the save runs; a failed save keeps the edits and says why.
class HoursDialog : public QWidget {
    Q_OBJECT
public:
    using Save = std::function<QCoro::Task<>(firestore::Map changes)>;

    HoursDialog(HoursForm form, Save save, DialogHandle<> handle, QWidget* parent = nullptr);

    const HoursForm& form() const { return m_form; }

private:
    struct DayRow {
        ToggleSwitch* open;
        QStackedWidget* times;  // the two times, or the closed text
        QComboBox* from;
        QComboBox* to;
    };
    QComboBox* timeBox(const QString& current, const QString& objectName);
    void showDay(int index);
    void submit();

    HoursForm m_form;
    Save m_save;
    DialogHandle<> m_handle;
    QList<DayRow> m_rows;
    QLabel* m_error;
    QPushButton* m_button;
};
