#pragma once

#include "app/core/models/client_summary_model.h"
#include "app/ui/kit/card_frame.h"
#include "app/ui/kit/desktop_dialog.h"

#include <QDateTime>
#include <functional>
#include <qcoro/qcorotask.h>

// One client's detail, as the summary was when it was opened: the initial, name and phone with a
// WhatsApp button, the visits, the total spent and the average basket, the first and last
// visits, and the five services the client had most. It holds no state and writes nothing.
class ClientDetailDialog : public CardFrame {
    Q_OBJECT
public:
    struct Context {
        QString currency;                       // the salon's, for the amounts
        QDateTime now;                          // the moment the visits are counted from
        std::function<void(QString)> openChat;  // opens a WhatsApp chat with a phone number
    };

    // Opens the dialog over window's content and completes when it is closed.
    static QCoro::Task<> show(QWidget* window, ClientSummaryModel summary, Context context);

    ClientDetailDialog(const ClientSummaryModel& summary, const Context& context, DialogHandle<> handle,
                       QWidget* parent = nullptr);

    static constexpr int kContentWidth = 420;
};
