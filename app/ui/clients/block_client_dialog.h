#pragma once

#include "app/ui/kit/card_frame.h"
#include "app/ui/kit/desktop_dialog.h"

#include <functional>
#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QPushButton;

// The form that blocks a number: a name, which may stay empty, and the phone. "Bloquer" with a
// blank phone does nothing; otherwise it hands the name (trimmed, or "Inconnu" in the language
// shown) and the trimmed phone to the screen's write and waits for it. The dialog closes once the
// number is blocked; a failed write keeps it open with what was typed and says why.
class BlockClientDialog : public CardFrame {
    Q_OBJECT
public:
    using Block = std::function<QCoro::Task<>(QString name, QString phone)>;

    // Opens the form over window's content and completes when it is closed.
    static QCoro::Task<> show(QWidget* window, Block block);

    BlockClientDialog(Block block, DialogHandle<> handle, QWidget* parent = nullptr);

private:
    QCoro::Task<> submit();
    void setBusy(bool busy);

    Block m_block;
    DialogHandle<> m_handle;
    QLineEdit* m_name;
    QLineEdit* m_phone;
    QLabel* m_error;
    QPushButton* m_cancel;
    QPushButton* m_confirm;
    bool m_busy = false;
};
