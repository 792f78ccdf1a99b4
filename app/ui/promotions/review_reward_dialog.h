#pragma once

#include "app/core/models/promotion_settings.h"
#include "app/ui/kit/desktop_dialog.h"

#include <QWidget>
#include <functional>
#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QPushButton;

// The review reward's settings: the discount offered once a review is validated and the link to
// the salon's review page, which must be an https address. Opened as the last step of switching
// the reward on (forceEnable), it asks for the link and saves the reward switched on; otherwise
// it keeps the stored switch. Saving closes it with true once written; a refused value or a
// failed write keeps it as typed and says why.
class ReviewRewardDialog : public QWidget {
    Q_OBJECT
public:
    using Save = std::function<QCoro::Task<>(ReviewRewardSettings)>;

    ReviewRewardDialog(ReviewRewardSettings settings, bool forceEnable, Save save, DialogHandle<bool> handle,
                       QWidget* parent = nullptr);

private:
    void save();

    ReviewRewardSettings m_stored;
    bool m_forceEnable;
    Save m_save;
    DialogHandle<bool> m_handle;
    QLineEdit* m_discount;
    QLineEdit* m_link;
    QLabel* m_error;
    QPushButton* m_saveButton;
};
