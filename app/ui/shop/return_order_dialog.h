#pragma once

#include "app/ui/kit/card_frame.h"
#include "app/ui/kit/desktop_dialog.h"
#include "app/ui/shop/return_selection.h"

#include <functional>
#include <qcoro/qcorotask.h>

namespace async {
class Clock;
}
class QLabel;
class QPushButton;
class QVBoxLayout;
class Spinner;

// The card of the return of a delivered order: the products that came back in good condition are
// ticked (all at first) and go back into stock; the order is cancelled. Both buttons are disabled,
// and the dialog cannot be dismissed, while the return is written; a return that fails keeps the
// ticks and says why in a floating message timed by clock.
class ReturnOrderDialog : public CardFrame {
    Q_OBJECT
public:
    // Registers the return of the ticked product ids; fails with the write's error.
    using Confirm = std::function<QCoro::Task<>(QStringList productIds)>;

    ReturnOrderDialog(const OrderModel& order, Confirm confirm, async::Clock& clock, DialogHandle<> handle,
                      QWidget* parent = nullptr);

    const ReturnSelection& selection() const { return m_selection; }
    static constexpr int kWidth = 460;

private:
    void showLines();
    QCoro::Task<> runConfirm();
    void setSaving(bool saving);

    ReturnSelection m_selection;
    Confirm m_confirm;
    async::Clock& m_clock;
    DialogHandle<> m_handle;
    bool m_saving = false;
    QVBoxLayout* m_lines;
    QLabel* m_summary;
    QPushButton* m_cancel;
    QPushButton* m_confirmButton;
    Spinner* m_spinner;
};
