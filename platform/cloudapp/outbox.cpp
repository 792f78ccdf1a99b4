/*
 * Writes each message as a small JSON file of its own and reads the folder back as a list ordered
 * by time. Writer and reader share no state but the folder, so they may run in different
 * processes. File names carry the time and a counter, which settles the order of messages stamped
 * with the same millisecond.
 */
#include "platform/cloudapp/outbox.h"

#include "platform/async/clock.h"
#include "platform/async/cloud_error.h"
#include "platform/cloudapp/private_files.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSaveFile>
#include <algorithm>
#include <atomic>

using namespace Qt::StringLiterals;

namespace cloudapp {

namespace {

const QString kSuffix = u".json"_s;

// Names sort in delivery order: the time, then a count of this process, then a random part that
// keeps two processes apart.
QString fileNameFor(const QDateTime& createdAt) {
    // The zero padding makes text order match number order: the first message of a process at
    // 1700000000000 ms is named 001700000000000-000000- followed by eight random hexadecimal
    // digits and the suffix.
    static std::atomic<quint32> count{0};
    return u"%1-%2-%3"_s.arg(createdAt.toMSecsSinceEpoch(), 15, 10, QLatin1Char('0'))
               .arg(count++, 6, 10, QLatin1Char('0'))
               .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')) +
           kSuffix;
}

}  // namespace

Outbox Outbox::inDataFolder(const QString& dataDir) { return Outbox(QDir(dataDir).filePath(u"outbox"_s)); }

QCoro::Task<> Outbox::deliver(QString to, QString kind, QString text) const {
    const QDateTime now = async::Clock::instance().now().toUTC();
    QJsonObject message;
    message[u"to"_s] = to;
    message[u"kind"_s] = kind;
    message[u"text"_s] = text;
    message[u"createdAt"_s] = now.toString(Qt::ISODateWithMs);
    // Checked at every delivery, so the folder is created on first use and again if it was removed
    // meanwhile.
    usePrivateFolder(m_folder);
    QSaveFile file(QDir(m_folder).filePath(fileNameFor(now)));
    // The owner-only rights are set before any text is written. If a step fails, the later ones
    // are skipped and QSaveFile discards its unfinished file.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(kOwnerOnlyFile) ||
        file.write(QJsonDocument(message).toJson(QJsonDocument::Compact)) < 0 || !file.commit())
        throw async::CloudError(u"unavailable"_s, u"cannot write to the outbox in %1: %2"_s.arg(m_folder, file.errorString()));
    co_return;
}

Deliver Outbox::deliverer() const {
    // The returned function holds a copy, so it can be kept after this Outbox is gone.
    const Outbox outbox = *this;
    return [outbox](QString to, QString kind, QString text) {
        return outbox.deliver(std::move(to), std::move(kind), std::move(text));
    };
}

std::vector<Outbox::Message> Outbox::messages() const {
    std::vector<Message> out;
    const QDir folder(m_folder);
    for (const QString& name : folder.entryList({u"*"_s + kSuffix}, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QJsonObject m = QJsonDocument::fromJson(file.readAll()).object();
        // Text that does not parse as a JSON object gives an empty object and is skipped like an
        // unreadable file.
        if (m.isEmpty()) continue;
        out.push_back({m[u"to"_s].toString(), m[u"kind"_s].toString(), m[u"text"_s].toString(),
                       QDateTime::fromString(m[u"createdAt"_s].toString(), Qt::ISODateWithMs)});
    }
    // The sort must be stable: messages with equal times keep the name order from above, and so
    // the counter's order within a process.
    std::stable_sort(out.begin(), out.end(),
                     [](const Message& a, const Message& b) { return a.createdAt < b.createdAt; });
    return out;
}

}  // namespace cloudapp
