#include "platform/cloudapp/outbox.h"

#include "platform/async/clock.h"
#include "platform/firestore/firestore.h"
#include "platform/firestore/snapshots.h"

using namespace Qt::StringLiterals;

namespace cloudapp {

namespace {
const QString kCollection = u"_outbox"_s;
}

QCoro::Task<> Outbox::deliver(QString to, QString kind, QString text) {
    return deliver(firestore::Firestore::instance(), std::move(to), std::move(kind), std::move(text));
}

QCoro::Task<> Outbox::deliver(firestore::Firestore db, QString to, QString kind, QString text) {
    const auto now = firestore::Timestamp::fromDateTime(async::Clock::instance().now());
    // Filled key by key: GCC 12 mishandles braced initializer lists inside coroutines.
    firestore::Map message;
    message[u"to"_s] = to;
    message[u"kind"_s] = kind;
    message[u"text"_s] = text;
    message[u"createdAt"_s] = now;
    co_await db.collection(kCollection).add(message);
}

QCoro::Task<std::vector<Outbox::Message>> Outbox::messages(firestore::Firestore db) {
    const firestore::QuerySnapshot snap =
        co_await db.collection(kCollection).orderBy(u"createdAt"_s).get();
    std::vector<Message> out;
    out.reserve(snap.size());
    for (const auto& doc : snap.docs()) {
        const firestore::Map& d = doc.data();
        auto text = [&](const char* key) {
            auto it = d.find(QLatin1String(key));
            return it != d.end() && it->second.isString() ? it->second.toString() : QString();
        };
        auto created = d.find(u"createdAt"_s);
        out.push_back({text("to"), text("kind"), text("text"),
                       created != d.end() && created->second.isTimestamp()
                           ? created->second.toTimestamp().toDateTime()
                           : QDateTime()});
    }
    co_return out;
}

}  // namespace cloudapp
