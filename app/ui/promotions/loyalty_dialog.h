#pragma once

#include "app/core/models/promotion_settings.h"
#include "app/ui/kit/desktop_dialog.h"

#include <QWidget>
#include <functional>
#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;
class SliderRow;
class ToggleSwitch;

// The loyalty points' settings: the cashback percent, whether points never expire, and
// otherwise their lifetime in whole weeks. It edits a copy of the stored settings; saving closes
// it with true once written, a failed write keeps it as set and says why.
class LoyaltyDialog : public QWidget {
    Q_OBJECT
public:
    using Save = std::function<QCoro::Task<>(LoyaltySettings)>;

    LoyaltyDialog(LoyaltySettings settings, Save save, DialogHandle<bool> handle, QWidget* parent = nullptr);

    const LoyaltySettings& settings() const { return m_settings; }

private:
    void save();

    LoyaltySettings m_settings;
    Save m_save;
    DialogHandle<bool> m_handle;
    SliderRow* m_lifetime;
    QLabel* m_error;
    QPushButton* m_saveButton;
};
