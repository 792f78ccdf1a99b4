#pragma once

#include "platform/async/cloud_error.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <compare>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <variant>
#include <vector>

namespace firestore {

using async::CloudError;

// An instant with nanosecond precision, as the database stores it. Never rounded: a timestamp
// read and written back is the same to the nanosecond.
struct Timestamp {
    int64_t seconds = 0;
    int32_t nanos = 0;  // 0 .. 999'999'999

    static Timestamp fromDateTime(const QDateTime& t);  // millisecond precision
    static Timestamp fromMillis(int64_t msSinceEpoch);
    QDateTime toDateTime() const;                        // UTC, truncated to the millisecond
    int64_t toMillis() const { return seconds * 1000 + nanos / 1'000'000; }

    auto operator<=>(const Timestamp&) const = default;
};

struct GeoPoint {
    double latitude = 0;
    double longitude = 0;
    bool operator==(const GeoPoint&) const = default;
};

// A reference to a document, held as its path ("salons/abc/teamMembers/x").
struct Reference {
    QString path;
    bool operator==(const Reference&) const = default;
};

class Value;
using Array = std::vector<Value>;
using Map = std::map<QString, Value>;

// A write-time instruction in place of a value: only writes accept it.
struct FieldTransform {
    enum class Kind { ServerTimestamp, Increment, ArrayUnion, ArrayRemove, Delete };
    Kind kind;
    std::shared_ptr<const Array> operands;  // the increment's number, or the array's elements
    bool operator==(const FieldTransform& o) const;
};

enum class ValueType {
    // In the database's order of types: values of different types sort by this order.
    Null, Boolean, Integer, Double, Timestamp, String, Bytes, Reference, GeoPoint, Array, Map,
    Transform
};

class Value {
public:
    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : m_v(b) {}
    Value(int i) : m_v(int64_t(i)) {}
    Value(int64_t i) : m_v(i) {}
    Value(long long i) : m_v(int64_t(i)) {}
    Value(double d) : m_v(d) {}
    Value(Timestamp t) : m_v(t) {}
    Value(const QString& s) : m_v(s) {}
    Value(const char* s) : m_v(QString::fromUtf8(s)) {}
    Value(QByteArray b) : m_v(std::move(b)) {}
    Value(Reference r) : m_v(std::move(r)) {}
    Value(GeoPoint g) : m_v(g) {}
    Value(Array a) : m_v(std::move(a)) {}
    Value(Map m) : m_v(std::move(m)) {}
    Value(FieldTransform t) : m_v(std::move(t)) {}
    Value(const QDateTime&) = delete;  // say Timestamp::fromDateTime explicitly
    Value(const void*) = delete;

    ValueType type() const { return static_cast<ValueType>(m_v.index()); }
    bool isNull() const { return type() == ValueType::Null; }
    bool isBool() const { return type() == ValueType::Boolean; }
    bool isInteger() const { return type() == ValueType::Integer; }
    bool isDouble() const { return type() == ValueType::Double; }
    bool isNumber() const { return isInteger() || isDouble(); }
    bool isTimestamp() const { return type() == ValueType::Timestamp; }
    bool isString() const { return type() == ValueType::String; }
    bool isBytes() const { return type() == ValueType::Bytes; }
    bool isReference() const { return type() == ValueType::Reference; }
    bool isGeoPoint() const { return type() == ValueType::GeoPoint; }
    bool isArray() const { return type() == ValueType::Array; }
    bool isMap() const { return type() == ValueType::Map; }
    bool isTransform() const { return type() == ValueType::Transform; }

    // Checked accessors: asking for another type than the value holds throws CloudError
    // "invalid-argument". toNumber() accepts an integer or a double.
    bool toBool() const;
    int64_t toInteger() const;
    double toDouble() const;
    double toNumber() const;
    const Timestamp& toTimestamp() const;
    const QString& toString() const;
    const QByteArray& toBytes() const;
    const Reference& toReference() const;
    const GeoPoint& toGeoPoint() const;
    const Array& toArray() const;
    const Map& toMap() const;
    const FieldTransform& toTransform() const;

    // Strict equality: same type and same value (integer 1 differs from double 1.0).
    friend bool operator==(const Value& a, const Value& b) { return a.m_v == b.m_v; }

    static QString typeName(ValueType t);

private:
    std::variant<std::monostate, bool, int64_t, double, Timestamp, QString, QByteArray, Reference,
                 GeoPoint, Array, Map, FieldTransform>
        m_v;
};

// Strings in the database's order: by Unicode code point (as their UTF-8 bytes compare), which
// differs from QString's UTF-16 order above the basic plane. Returns <0, 0 or >0.
int compareStrings(QStringView a, QStringView b);

// The database's total order of values: by type first (integers and doubles are one type,
// compared by numeric value), then by value. Returns <0, 0 or >0.
int compareValues(const Value& a, const Value& b);
// Query equality: compareValues() == 0, so integer 1 equals double 1.0.
inline bool queryEquals(const Value& a, const Value& b) { return compareValues(a, b) == 0; }

// Sentinels for writes.
struct FieldValue {
    static Value serverTimestamp();
    static Value increment(int64_t n);
    static Value increment(double n);
    static Value arrayUnion(Array elements);
    static Value arrayRemove(Array elements);
    static Value deleteField();
};

}  // namespace firestore
