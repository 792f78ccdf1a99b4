/*
 * Looks up the keys of one stored document and converts their values to the type asked for. The
 * constructor settles where value() searches: the document's stored field list, a flat copy of a
 * small map's entries, or the map itself. Typed reads by key go through expect(), which calls
 * value() and throws through fail() on a wrong type; what is absent or null then becomes a
 * fallback, an empty result or an error. A reader made from a map only points into it, so that map
 * must outlive the reader.
 */
#include "app/core/models/field_reader.h"

#include "app/core/utils/same_text.h"
#include "platform/async/clock.h"
#include "platform/firestore/snapshots.h"

#include <cmath>
#include <limits>

using firestore::Map;
using firestore::Value;

QDateTime deviceNow() { return async::Clock::instance().now().toLocalTime(); }

FieldReader::FieldReader(const Map& data, QString record) : m_data(&data), m_record(std::move(record)) {
    // A map of more than 32 entries leaves the flat array empty, and value() searches the map
    // instead; exactly 32 still fit.
    if (data.size() > kFlat) return;
    for (const auto& [name, v] : data) m_entries[m_flat++] = {name, &v};
}

FieldReader::FieldReader(const firestore::DocumentSnapshot& doc, QString record) : m_record(std::move(record)) {
    if (auto stored = doc.storedFieldList()) {
        // The fields and the document that backs their names are taken together. Returning here
        // leaves m_data null, which sends value() to the stored list.
        m_stored = std::move(stored->fields);
        m_storedDocument = std::move(stored->document);
        return;
    }
    // Without a stored form the reader points into the snapshot's map, which must then stay alive
    // as long as the reader does.
    m_data = &doc.data();
    if (m_data->size() > kFlat) return;
    for (const auto& [name, v] : *m_data) m_entries[m_flat++] = {name, &v};
}

const Value* FieldReader::value(const QString& key) const {
    const Value* found = nullptr;
    if (!m_data) {
        for (const firestore::StoredField& f : m_stored) {
            if (f.named(key)) {
                found = &f.value;
                break;
            }
        }
    } else if (m_data->size() <= kFlat) {
        // This branch repeats the constructors' size test, so it runs only when m_entries holds
        // the whole map. The two limits must change together, or keys would read as absent.
        for (size_t i = 0; i < m_flat && !found; ++i) {
            if (sameText(m_entries[i].key, key)) found = m_entries[i].value;
        }
    } else if (const auto it = m_data->find(key); it != m_data->end()) {
        found = &it->second;
    }
    // Null becomes absent here, once, so the typed reads test only for nullptr.
    return found && !found->isNull() ? found : nullptr;
}

void FieldReader::fail(const QString& key, const QString& problem) const {
    throw async::CloudError(QStringLiteral("invalid-argument"),
                            QStringLiteral("%1: key \"%2\" %3").arg(m_record, key, problem));
}

// The type test is passed as a member function of Value, so one check serves every type. nullptr
// comes back for an absent key and leaves the caller to decide what that means.
const Value* FieldReader::expect(const QString& key, bool (Value::*is)() const, const char* wanted) const {
    const Value* v = value(key);
    if (v && !(v->*is)()) {
        fail(key, QStringLiteral("holds a value of type %1, expected %2")
                      .arg(Value::typeName(v->type()), QLatin1StringView(wanted)));
    }
    return v;
}

const Value& FieldReader::required(const QString& key) const {
    const Value* v = expect(key, &Value::isTimestamp, "a timestamp");
    if (!v) fail(key, QStringLiteral("is missing, a timestamp is required"));
    // fail() does not return, so v is not null here.
    return *v;
}

QString FieldReader::text(const QString& key, const QString& fallback) const {
    const Value* v = expect(key, &Value::isString, "a text");
    return v ? v->toString() : fallback;
}

std::optional<QString> FieldReader::optionalText(const QString& key) const {
    const Value* v = expect(key, &Value::isString, "a text");
    return v ? std::optional(v->toString()) : std::nullopt;
}

double FieldReader::number(const QString& key, double fallback) const {
    return optionalNumber(key).value_or(fallback);
}

std::optional<double> FieldReader::optionalNumber(const QString& key) const {
    const Value* v = expect(key, &Value::isNumber, "a number");
    return v ? std::optional(v->toNumber()) : std::nullopt;
}

int FieldReader::integer(const QString& key, int fallback) const {
    return optionalInteger(key).value_or(fallback);
}

// The range is tested on the 64-bit value before narrowing: 2147483647 passes and 2147483648
// throws.
std::optional<int> FieldReader::optionalInteger(const QString& key) const {
    const Value* v = expect(key, &Value::isInteger, "an integer");
    if (!v) return std::nullopt;
    const int64_t n = v->toInteger();
    // Records hold counts, minutes and years as int: a value beyond it would wrap silently.
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
        fail(key, QStringLiteral("holds %1, out of range").arg(n));
    }
    return int(n);
}

int FieldReader::truncated(const QString& key, int fallback) const {
    const Value* v = expect(key, &Value::isNumber, "a number");
    if (!v) return fallback;
    // Goes through integer() for its range check; the fallback is not used there, as the key is
    // known to hold a value.
    if (v->isInteger()) return integer(key, fallback);
    const double whole = std::trunc(v->toDouble());
    // The range test is negated so that NaN, which fails both comparisons, throws too: casting it
    // or an out-of-range double to int is undefined. 2147483647.9 is cut to 2147483647 and passes.
    if (!(whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max())) {
        fail(key, QStringLiteral("holds %1, out of range").arg(v->toDouble()));
    }
    return int(whole);
}

int64_t FieldReader::truncatedWide(const QString& key, int64_t fallback) const {
    const Value* v = expect(key, &Value::isNumber, "a number");
    if (!v) return fallback;
    // Returned without a detour through double, which would round integers beyond 2^53.
    if (v->isInteger()) return v->toInteger();
    const double whole = std::trunc(v->toDouble());
    // 2^63 itself is one past the largest integer.
    if (!(whole >= -0x1p63 && whole < 0x1p63)) fail(key, QStringLiteral("holds %1, out of range").arg(v->toDouble()));
    return int64_t(whole);
}

bool FieldReader::boolean(const QString& key, bool fallback) const {
    return optionalBoolean(key).value_or(fallback);
}

std::optional<bool> FieldReader::optionalBoolean(const QString& key) const {
    const Value* v = expect(key, &Value::isBool, "a boolean");
    return v ? std::optional(v->toBool()) : std::nullopt;
}

QStringList FieldReader::textList(const QString& key) const {
    return optionalTextList(key).value_or(QStringList{});
}

std::optional<QStringList> FieldReader::optionalTextList(const QString& key) const {
    const Value* v = expect(key, &Value::isArray, "a list");
    return v ? std::optional(textsIn(key, *v)) : std::nullopt;
}

// Tests for a list itself because callers may pass a value taken from inside a map, which expect()
// has not seen.
QStringList FieldReader::textsIn(const QString& key, const Value& list) const {
    if (!list.isArray()) {
        fail(key, QStringLiteral("holds a value of type %1 where a list of texts is expected")
                      .arg(Value::typeName(list.type())));
    }
    QStringList out;
    out.reserve(qsizetype(list.toArray().size()));
    for (const Value& e : list.toArray()) {
        // A null element throws as well: null counts as absent only for a key, not inside a list.
        if (!e.isString()) fail(key, QStringLiteral("holds a list element of type %1, expected a text")
                                         .arg(Value::typeName(e.type())));
        out.append(e.toString());
    }
    return out;
}

QList<Map> FieldReader::mapList(const QString& key) const {
    const Value* v = expect(key, &Value::isArray, "a list");
    if (!v) return {};
    QList<Map> out;
    out.reserve(qsizetype(v->toArray().size()));
    for (const Value& e : v->toArray()) {
        if (!e.isMap()) fail(key, QStringLiteral("holds a list element of type %1, expected a map")
                                      .arg(Value::typeName(e.type())));
        out.append(e.toMap());
    }
    return out;
}

Map FieldReader::map(const QString& key, const Map& fallback) const {
    const Map* stored = optionalMap(key);
    return stored ? *stored : fallback;
}

// The pointer leads into the source map or into the reader's own stored fields, so it must not be
// used after either is gone. map() returns a copy instead.
const Map* FieldReader::optionalMap(const QString& key) const {
    const Value* v = expect(key, &Value::isMap, "a map");
    return v ? &v->toMap() : nullptr;
}

RecordTime FieldReader::localTime(const QString& key) const {
    const auto stored = optionalLocalTime(key);
    // The clock is read only when the key is absent or null, so two reads of such a document can
    // give different times.
    return stored ? *stored : RecordTime(deviceNow());
}

std::optional<RecordTime> FieldReader::optionalLocalTime(const QString& key) const {
    const Value* v = expect(key, &Value::isTimestamp, "a timestamp");
    return v ? std::optional(RecordTime::local(v->toTimestamp())) : std::nullopt;
}

RecordTime FieldReader::requiredLocalTime(const QString& key) const {
    return RecordTime::local(required(key).toTimestamp());
}

RecordTime FieldReader::requiredUtcTime(const QString& key) const {
    return RecordTime::utc(required(key).toTimestamp());
}
