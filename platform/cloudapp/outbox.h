#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace cloudapp {

// Sends a message to someone (an e-mail address, a WhatsApp number).
using Deliver = std::function<QCoro::Task<>(QString to, QString kind, QString text)>;

// Where the embedded backends "send" e-mails and messages: one JSON file per message (to, kind,
// text, createdAt) in the folder `outbox` of the data folder. Its texts may carry one-time secrets
// (reset codes, one-time codes), so the folder and its files are the owner's alone, like the
// document store, and the program never prints them itself; the owner of the machine reads them
// with `corvane-admin outbox`. The folder lies outside the store, which admits one process:
// every file appears whole (written beside and renamed), so the tool reads it safely while the
// program runs.
class Outbox {
public:
    struct Message {
        QString to;
        QString kind;  // "password-reset", "whatsapp-otp"...
        QString text;
        QDateTime createdAt;  // UTC
    };

    explicit Outbox(QString folder) : m_folder(std::move(folder)) {}
    // The outbox of a data folder.
    static Outbox inDataFolder(const QString& dataDir);

    // Files the message, stamped with the Clock's "now"; "unavailable" when it cannot be written,
    // and usePrivateFolder's errors when its folder is not safe to use.
    QCoro::Task<> deliver(QString to, QString kind, QString text) const;
    Deliver deliverer() const;
    // Every message, oldest first. A file that cannot be read is left out.
    std::vector<Message> messages() const;

    const QString& folder() const { return m_folder; }

private:
    QString m_folder;
};

}  // namespace cloudapp
