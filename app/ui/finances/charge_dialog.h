#pragma once

#include "app/core/utils/finance_month.h"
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

// The new-charge form of the finances screen: the category, the type, a description and the
// amount in the salon's currency. "Ajouter" checks what was typed (a message under the fields
// says what is missing), then hands the charge, filed under the month shown, to the screen's
// write and waits for it, with the button disabled. The dialog closes once the charge is stored;
// a failed write keeps it open with what was typed and says why.
class ChargeDialog : public QWidget {
    Q_OBJECT
public:
    using Add = std::function<QCoro::Task<>(ChargeModel charge)>;

    struct Context {
        QString salonId;
        FinanceMonth month;
        QString currency;
    };

    // Opens the form in the dialog frame over window's content; clock dates the charge.
    static void show(QWidget* window, Context context, Add add, async::Clock& clock);

    ChargeDialog(Context context, Add add, async::Clock& clock, DialogHandle<> handle, QWidget* parent = nullptr);

private:
    QCoro::Task<> submit();
    void showError(const QString& message);

    Context m_context;
    Add m_add;
    async::Clock& m_clock;
    DialogHandle<> m_handle;
    QComboBox* m_category;
    QComboBox* m_type;
    QLineEdit* m_description;
    QLineEdit* m_amount;
    QWidget* m_errorBox;
    QLabel* m_error;
    QPushButton* m_submit;
    bool m_busy = false;
};
