#pragma once

#include "app/ui/kit/desktop_dialog.h"
#include "app/ui/services/service_form.h"
#include "platform/state/watcher.h"

#include <QWidget>
#include <functional>
#include <qcoro/qcorotask.h>

class OptionStepsEditor;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class ToggleSwitch;
namespace async {
class Clock;
}

// The body of the dialog that adds or edits a service: name, price, duration, category, the
// online-payment rule (offered while the salon's payment account can take charges), the option
// steps and the members who perform it. Its buttons are disabled while their write runs; a write
// that fails keeps the dialog as typed and says why; a done write closes it.
class ServiceDialog : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        // Stores a ready outcome; fails with the write's error.
        std::function<QCoro::Task<>(ServiceForm::Outcome)> save;
        // Deletes the service after the owner's confirmation; false when it did not happen.
        std::function<QCoro::Task<bool>()> remove;
    };

    // clock stamps the ids of new option steps and choices.
    ServiceDialog(state::Container& container, ServiceForm form, Actions actions, async::Clock& clock,
                  DialogHandle<> handle, QWidget* parent = nullptr);

    const ServiceForm& form() const { return m_form; }

private:
    QWidget* paymentSection();
    QWidget* optionsSection();
    QWidget* membersSection();
    void setPaymentMode(const QString& mode);
    void setBusy(bool busy);
    void showError(const QString& message);
    QCoro::Task<> runSave();
    QCoro::Task<> runDelete();

    ServiceForm m_form;
    Actions m_actions;
    async::Clock& m_clock;
    DialogHandle<> m_handle;
    state::Watcher m_watch;

    QLineEdit* m_name;
    QLineEdit* m_price;
    QLineEdit* m_duration;
    QComboBox* m_category;
    QWidget* m_payment = nullptr;
    QList<QRadioButton*> m_modes;
    QWidget* m_percentageRow = nullptr;
    QLineEdit* m_percentage = nullptr;
    ToggleSwitch* m_optionsSwitch = nullptr;
    QWidget* m_optionsRow = nullptr;
    QWidget* m_optionsBody = nullptr;
    OptionStepsEditor* m_steps = nullptr;
    QLabel* m_error;
    QPushButton* m_delete = nullptr;
    QPushButton* m_save;
};
