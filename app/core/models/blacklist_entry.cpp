/*
 * Wraps the stored map of a blocked number and reads single keys from it on demand. Nothing is
 * converted when an entry is built, so keys of an unexpected type survive untouched and show up as
 * missing in the getters.
 */
#include "app/core/models/blacklist_entry.h"

#include "app/core/models/record_time.h"

using firestore::Map;
using firestore::Timestamp;
using firestore::Value;

BlacklistEntry BlacklistEntry::create(const QString& name, const QString& phone, const QDateTime& blockedAt) {
    return BlacklistEntry(Map{{QStringLiteral("name"), name},
                              {QStringLiteral("phone"), phone},
                              {QStringLiteral("blockedAt"), Timestamp::fromDateTime(blockedAt)}});
}

QList<BlacklistEntry> BlacklistEntry::listOf(const Map& salonData) {
    QList<BlacklistEntry> entries;
    const auto it = salonData.find(QStringLiteral("blacklist"));
    // A missing or mistyped list gives an empty result, not an error.
    if (it == salonData.end() || !it->second.isArray()) return entries;
    for (const Value& item : it->second.toArray())
        if (item.isMap()) entries.append(BlacklistEntry(item.toMap()));
    return entries;
}

// The pointer leads into m_stored, so it must not outlive the entry; null means the key is
// missing. Callers still have to check the type.
const Value* BlacklistEntry::value(const char* key) const {
    const auto it = m_stored.find(QString::fromLatin1(key));
    return it == m_stored.end() ? nullptr : &it->second;
}

std::optional<QString> BlacklistEntry::name() const {
    const Value* v = value("name");
    if (!v || !v->isString()) return std::nullopt;
    return v->toString();
}

QString BlacklistEntry::phone() const {
    const Value* v = value("phone");
    return v && v->isString() ? v->toString() : QString();
}

std::optional<QDateTime> BlacklistEntry::blockedAt() const {
    const Value* v = value("blockedAt");
    if (!v || !v->isTimestamp()) return std::nullopt;
    // The conversion to local time is for display; the stored timestamp keeps its full precision
    // for removal by value.
    return RecordTime::local(v->toTimestamp()).dateTime();
}
