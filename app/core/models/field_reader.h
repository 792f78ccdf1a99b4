#pragma once

#include "app/core/models/record_time.h"
#include "platform/firestore/document.h"
#include "platform/firestore/value.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// Reads the keys of one stored document with the types its record states. An absent key and a
// null take the caller's default; a present value of another type throws CloudError
// "invalid-argument" naming the record and the key, so one bad document fails the whole list that
// holds it instead of showing made-up values.
namespace firestore {
class DocumentSnapshot;
}

class FieldReader {
public:
    FieldReader(const firestore::Map& data, QString record);
    // The keys of a document read from its stored form when it keeps one, without decoding its
    // map: a list reads thousands of records once. Values found live as long as the reader.
    FieldReader(const firestore::DocumentSnapshot& doc, QString record);

    // The value under the key, or nullptr when the key is absent or holds null.
    const firestore::Value* value(const QString& key) const;

    QString text(const QString& key, const QString& fallback = {}) const;
    std::optional<QString> optionalText(const QString& key) const;

    // Any number, as a real: a stored integer or double.
    double number(const QString& key, double fallback = 0.0) const;
    std::optional<double> optionalNumber(const QString& key) const;
    // An integer: only a stored integer (a stored 4.0 fails).
    int integer(const QString& key, int fallback) const;
    std::optional<int> optionalInteger(const QString& key) const;
    // Any number, truncated: an integer, or a double cut toward zero (2.7 gives 2, -1.5 gives -1).
    int truncated(const QString& key, int fallback) const;
    // The same over the store's whole integer range, for a count that increments move: they add
    // past an int, and what they store must still read.
    int64_t truncatedWide(const QString& key, int64_t fallback) const;

    bool boolean(const QString& key, bool fallback) const;
    std::optional<bool> optionalBoolean(const QString& key) const;

    // A list whose every element must be a text.
    QStringList textList(const QString& key) const;
    std::optional<QStringList> optionalTextList(const QString& key) const;
    // A list whose every element must be a map.
    QList<firestore::Map> mapList(const QString& key) const;
    // A value found inside the key (a map's entry, say) that must be a list of texts.
    QStringList textsIn(const QString& key, const firestore::Value& list) const;
    firestore::Map map(const QString& key, const firestore::Map& fallback = {}) const;
    // The stored map itself, or nullptr when absent or null (a map read without copying it).
    const firestore::Map* optionalMap(const QString& key) const;

    // Timestamps: the same instant, in the device's zone or in UTC. A missing required one fails.
    RecordTime localTime(const QString& key) const;  // absent: the device's current time
    std::optional<RecordTime> optionalLocalTime(const QString& key) const;
    RecordTime requiredLocalTime(const QString& key) const;
    RecordTime requiredUtcTime(const QString& key) const;

    [[noreturn]] void fail(const QString& key, const QString& problem) const;

private:
    const firestore::Value* expect(const QString& key, bool (firestore::Value::*is)() const,
                                   const char* wanted) const;
    const firestore::Value& required(const QString& key) const;

    // A record of a few dozen keys is searched in a flat copy of its entries, comparing lengths
    // first: the map's tree compares whole texts through a library call at each step, which cost
    // most of reading a record.
    static constexpr size_t kFlat = 32;
    struct Entry {
        QStringView key;
        const firestore::Value* value;
    };

    const firestore::Map* m_data = nullptr;  // nullptr: the keys are m_stored's
    firestore::FieldList m_stored;           // searched flat too, in one block
    firestore::DocumentPtr m_storedDocument;  // holds the bytes that m_stored's names view
    QString m_record;
    std::array<Entry, kFlat> m_entries;
    size_t m_flat = 0;  // entries in m_entries: all of the map's, or none for a larger map
};

// The device's current time, from the application clock, in the device's zone.
QDateTime deviceNow();
