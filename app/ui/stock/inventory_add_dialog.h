#pragma once

#include "app/ui/kit/desktop_dialog.h"
#include "app/ui/stock/inventory_item_form.h"

#include <QWidget>
#include <functional>
#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QPushButton;

namespace async {
class Clock;
}

// The body of the stock screen's add dialog: the name, the quantity and its minimum, and the unit
// price in the salon's currency. The button is disabled while its write runs; a field that holds
// no number, or a write that fails, keeps the dialog as typed and says why.
class InventoryAddDialog : public QWidget {
    Q_OBJECT
public:
    // Stores the item; fails with the write's error.
    using Add = std::function<QCoro::Task<>(InventoryModel)>;

    InventoryAddDialog(QString salonId, QString currency, Add add, async::Clock& clock, DialogHandle<> handle,
                       QWidget* parent = nullptr);

    const InventoryItemForm& form() const { return m_form; }

private:
    QCoro::Task<> runAdd();
    void showError(const QString& message);

    InventoryItemForm m_form;
    QString m_salonId;
    Add m_add;
    async::Clock& m_clock;
    DialogHandle<> m_handle;
    QLabel* m_error;
    QPushButton* m_addButton;
};
