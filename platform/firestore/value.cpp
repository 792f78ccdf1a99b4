/*
 * Gives database values their order and their checked access. compareValues first ranks two values
 * by type, then hands those of one rank to a comparison for numbers, strings or paths, and calls
 * itself for array elements and map entries. The accessors throw when the value holds another
 * type, which the ranking rules out before the comparison uses them.
 */
#include "platform/firestore/value.h"

#include <cmath>

namespace firestore {

namespace {

[[noreturn]] void wrongType(const Value& v, ValueType wanted) {
    throw CloudError(QStringLiteral("invalid-argument"),
                     QStringLiteral("expected %1, found %2")
                         .arg(Value::typeName(wanted), Value::typeName(v.type())));
}

template <class T>
int cmp(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// UTF-16 code units reordered so that comparing them orders strings by code point (as UTF-8
// bytes do): surrogates move above the rest of the basic plane.
int fixup(char16_t u) {
    // Surrogates D800-DFFF go to F800-FFFF, and E000-FFFF slides down to D800-F7FF, so no two
    // units meet. U+1F600 begins with D83D, which becomes F83D and lands above U+FF21, which
    // becomes F721.
    if (u >= 0xD800 && u <= 0xDFFF) return u + 0x2000;
    if (u >= 0xE000) return u - 0x800;
    return u;
}

}  // namespace

int compareStrings(QStringView a, QStringView b) {
    const qsizetype n = std::min(a.size(), b.size());
    const char16_t* pa = reinterpret_cast<const char16_t*>(a.utf16());
    const char16_t* pb = reinterpret_cast<const char16_t*>(b.utf16());
    for (qsizetype i = 0; i < n; ++i) {
        if (pa[i] != pb[i]) return fixup(pa[i]) < fixup(pb[i]) ? -1 : 1;
    }
    return cmp(a.size(), b.size());
}

namespace {

// Numbers: NaN first, then by numeric value; an integer and a double compare exactly.
int compareNumbers(const Value& a, const Value& b) {
    // Compared as integers, since a double cannot tell 2^53 from 2^53 + 1.
    if (a.isInteger() && b.isInteger()) return cmp(a.toInteger(), b.toInteger());
    if (a.isDouble() && b.isDouble()) {
        const double x = a.toDouble(), y = b.toDouble();
        if (std::isnan(x) || std::isnan(y)) return cmp(!std::isnan(x), !std::isnan(y));
        return cmp(x, y);
    }
    const bool aInt = a.isInteger();
    const int64_t i = aInt ? a.toInteger() : b.toInteger();
    const double d = aInt ? b.toDouble() : a.toDouble();
    int r;
    // Doubles beyond the range of int64_t are settled before the cast below, which would be
    // undefined for them. 2^63 itself does not fit but -2^63 does, hence >= on one side and < on
    // the other.
    if (std::isnan(d)) {
        r = 1;  // the integer is above NaN
    } else if (d >= 9223372036854775808.0) {
        r = -1;
    } else if (d < -9223372036854775808.0) {
        r = 1;
    } else {
        // When the whole parts tie, the fraction decides. Integer 2 against 2.5 leaves 0.5, so the
        // integer is lower; -2 against -2.5 leaves -0.5, so it is higher.
        const double whole = std::trunc(d);
        const auto wi = static_cast<int64_t>(whole);
        r = cmp(i, wi);
        if (r == 0) r = cmp(0.0, d - whole);
    }
    // r compares the integer with the double, so it is turned round when a is the double.
    return aInt ? r : -r;
}

// Goes segment by segment, so that "a/b" comes before "a-x/b"; as plain strings the "-" would sort
// below the "/" and reverse them.
int compareReferences(const QString& a, const QString& b) {
    const auto sa = QStringView(a).split(u'/');
    const auto sb = QStringView(b).split(u'/');
    const qsizetype n = std::min(sa.size(), sb.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (int r = compareStrings(sa[i].toString(), sb[i].toString())) return r;
    }
    return cmp(sa.size(), sb.size());
}

int typeRank(ValueType t) {
    // Integers and doubles share one rank.
    const int i = static_cast<int>(t);
    // Integer is 2 and Double 3, so Double and the types after it move down by one: Timestamp, 4,
    // ranks 3.
    return i <= static_cast<int>(ValueType::Integer) ? i : i - 1;
}

}  // namespace

Timestamp Timestamp::fromDateTime(const QDateTime& t) { return fromMillis(t.toMSecsSinceEpoch()); }

Timestamp Timestamp::fromMillis(int64_t ms) {
    int64_t s = ms / 1000;
    int64_t rest = ms % 1000;
    // Division rounds toward zero, but nanos must not be negative: -1500 ms gives -1 and -500,
    // corrected to -2 seconds and 500'000'000 nanos.
    if (rest < 0) {
        rest += 1000;
        s -= 1;
    }
    return {s, static_cast<int32_t>(rest * 1'000'000)};
}

QDateTime Timestamp::toDateTime() const {
    return QDateTime::fromMSecsSinceEpoch(seconds * 1000 + nanos / 1'000'000, Qt::UTC);
}

bool FieldTransform::operator==(const FieldTransform& o) const {
    if (kind != o.kind) return false;
    // When either side has no operands, they are equal only if both have none; otherwise the
    // elements count, not the pointers.
    if (!operands || !o.operands) return operands == o.operands;
    return *operands == *o.operands;
}

QString Value::typeName(ValueType t) {
    switch (t) {
    case ValueType::Null: return QStringLiteral("null");
    case ValueType::Boolean: return QStringLiteral("boolean");
    case ValueType::Integer: return QStringLiteral("integer");
    case ValueType::Double: return QStringLiteral("double");
    case ValueType::Timestamp: return QStringLiteral("timestamp");
    case ValueType::String: return QStringLiteral("string");
    case ValueType::Bytes: return QStringLiteral("bytes");
    case ValueType::Reference: return QStringLiteral("reference");
    case ValueType::GeoPoint: return QStringLiteral("geo point");
    case ValueType::Array: return QStringLiteral("array");
    case ValueType::Map: return QStringLiteral("map");
    case ValueType::Transform: return QStringLiteral("field transform");
    }
    return {};
}

// Alt and Type must name the same alternative, as type() is the variant's index. The references
// returned point into the value and last no longer than it holds that alternative. wrongType never
// returns, so no return follows it.
#define CORVANE_ACCESSOR(Ret, name, Alt, Type)         \
    Ret Value::name() const {                          \
        if (auto p = std::get_if<Alt>(&m_v)) return *p; \
        wrongType(*this, ValueType::Type);             \
    }
CORVANE_ACCESSOR(bool, toBool, bool, Boolean)
CORVANE_ACCESSOR(int64_t, toInteger, int64_t, Integer)
CORVANE_ACCESSOR(double, toDouble, double, Double)
CORVANE_ACCESSOR(const Timestamp&, toTimestamp, Timestamp, Timestamp)
CORVANE_ACCESSOR(const QString&, toString, QString, String)
CORVANE_ACCESSOR(const QByteArray&, toBytes, QByteArray, Bytes)
CORVANE_ACCESSOR(const Reference&, toReference, Reference, Reference)
CORVANE_ACCESSOR(const GeoPoint&, toGeoPoint, GeoPoint, GeoPoint)
CORVANE_ACCESSOR(const Array&, toArray, Array, Array)
CORVANE_ACCESSOR(const Map&, toMap, Map, Map)
CORVANE_ACCESSOR(const FieldTransform&, toTransform, FieldTransform, Transform)
#undef CORVANE_ACCESSOR

double Value::toNumber() const {
    // Integers beyond 2^53 may be rounded here.
    if (auto p = std::get_if<int64_t>(&m_v)) return static_cast<double>(*p);
    if (auto p = std::get_if<double>(&m_v)) return *p;
    wrongType(*this, ValueType::Double);
}

int compareValues(const Value& a, const Value& b) {
    const int ra = typeRank(a.type()), rb = typeRank(b.type());
    if (ra != rb) return cmp(ra, rb);
    switch (a.type()) {
    case ValueType::Null: return 0;
    case ValueType::Boolean: return cmp(a.toBool(), b.toBool());
    case ValueType::Integer:
    case ValueType::Double: return compareNumbers(a, b);
    case ValueType::Timestamp: return cmp(a.toTimestamp(), b.toTimestamp());
    case ValueType::String: return compareStrings(a.toString(), b.toString());
    case ValueType::Bytes: return cmp(a.toBytes(), b.toBytes());
    case ValueType::Reference: return compareReferences(a.toReference().path, b.toReference().path);
    case ValueType::GeoPoint: {
        const auto &x = a.toGeoPoint(), &y = b.toGeoPoint();
        if (int r = cmp(x.latitude, y.latitude)) return r;
        return cmp(x.longitude, y.longitude);
    }
    case ValueType::Array: {
        const auto &x = a.toArray(), &y = b.toArray();
        const size_t n = std::min(x.size(), y.size());
        for (size_t i = 0; i < n; ++i) {
            if (int r = compareValues(x[i], y[i])) return r;
        }
        return cmp(x.size(), y.size());
    }
    case ValueType::Map: {
        const auto &x = a.toMap(), &y = b.toMap();
        auto i = x.begin(), j = y.begin();
        // The first differing key or value decides, so {a: 2} is above {a: 1, b: 0}; if one map
        // runs out first, it is the lower.
        for (; i != x.end() && j != y.end(); ++i, ++j) {
            if (int r = compareStrings(i->first, j->first)) return r;
            if (int r = compareValues(i->second, j->second)) return r;
        }
        return cmp(i != x.end(), j != y.end());
    }
    // Any two transforms tie here, though operator== can tell them apart.
    case ValueType::Transform: return 0;
    }
    return 0;
}

Value FieldValue::serverTimestamp() { return FieldTransform{FieldTransform::Kind::ServerTimestamp, {}}; }
// The two overloads keep the operand's type, integer or double, in a one-element array.
Value FieldValue::increment(int64_t n) {
    return FieldTransform{FieldTransform::Kind::Increment, std::make_shared<Array>(Array{Value(n)})};
}
Value FieldValue::increment(double n) {
    return FieldTransform{FieldTransform::Kind::Increment, std::make_shared<Array>(Array{Value(n)})};
}
Value FieldValue::arrayUnion(Array elements) {
    return FieldTransform{FieldTransform::Kind::ArrayUnion, std::make_shared<Array>(std::move(elements))};
}
Value FieldValue::arrayRemove(Array elements) {
    return FieldTransform{FieldTransform::Kind::ArrayRemove, std::make_shared<Array>(std::move(elements))};
}
Value FieldValue::deleteField() { return FieldTransform{FieldTransform::Kind::Delete, {}}; }

}  // namespace firestore
