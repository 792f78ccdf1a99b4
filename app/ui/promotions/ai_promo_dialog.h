#pragma once

#include "app/core/models/promotion_settings.h"
#include "app/ui/kit/desktop_dialog.h"

#include <QWidget>
#include <functional>
#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;
class SliderRow;

// The percentages of the smart discounts: the month's top client, an absent client (and after
// how many weeks), a loyal client (and from how many visits), and the birthday offer. It edits a
// copy of the stored settings; saving closes it with true once written, a failed write keeps it
// as set and says why.
class AiPromoDialog : public QWidget {
    Q_OBJECT
public:
    using Save = std::function<QCoro::Task<>(AiPromoSettings)>;

    AiPromoDialog(AiPromoSettings settings, Save save, DialogHandle<bool> handle, QWidget* parent = nullptr);

    const AiPromoSettings& settings() const { return m_settings; }

private:
    void save();

    AiPromoSettings m_settings;
    Save m_save;
    DialogHandle<bool> m_handle;
    QLabel* m_error;
    QPushButton* m_saveButton;
};
