#pragma once

#include "platform/firestore/value.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// One blocked number of the salon document's `blacklist`: its name, phone and the time it was
// blocked. The entry has no id: the database removes it by its whole value, so the record keeps
// the entry exactly as stored (keys written by other programs, the time to the nanosecond).
class BlacklistEntry {
public:
    BlacklistEntry() = default;
    explicit BlacklistEntry(firestore::Map stored) : m_stored(std::move(stored)) {}

    // A new entry, as the block dialog writes it.
    static BlacklistEntry create(const QString& name, const QString& phone, const QDateTime& blockedAt);
    // The entries of a salon document's data, in stored order: none when `blacklist` is absent or
    // not a list; an item that is not a map has nothing to show and is left out.
    static QList<BlacklistEntry> listOf(const firestore::Map& salonData);

    // None when the key is missing or holds no text.
    std::optional<QString> name() const;
    // Empty when the key is missing or holds no text.
    QString phone() const;
    // In the device's time zone; none when the key holds no timestamp.
    std::optional<QDateTime> blockedAt() const;

    const firestore::Map& stored() const { return m_stored; }

    bool operator==(const BlacklistEntry&) const = default;

private:
    const firestore::Value* value(const char* key) const;

    firestore::Map m_stored;
};
