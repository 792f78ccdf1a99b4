/*
 * Converts values to the JSON of a callable request and answers back, recursing through arrays and
 * maps. The two directions are not exact inverses: a timestamp is sent as plain text and would
 * come back as a string. Large integers do survive the round trip, through a typed wrapper object.
 */
#include "platform/functions/https_codec.h"

#include <cmath>

namespace functions {

namespace {

constexpr const char* kLongType = "type.googleapis.com/google.protobuf.Int64Value";
// Only read, not written: the encoder's integers are signed, so it needs just the signed type.
constexpr const char* kUnsignedLongType = "type.googleapis.com/google.protobuf.UInt64Value";
// The largest integer a double, and so every JSON reader, holds exactly.
constexpr int64_t kExactLimit = int64_t(1) << 53;

firestore::CloudError notEncodable(const QString& what) {
    return firestore::CloudError(QStringLiteral("invalid-argument"), what + QStringLiteral(" cannot be sent to a function"));
}

std::string utf8(const QString& s) { return s.toStdString(); }

firestore::Value decodeWrapped(const nlohmann::json& json) {
    const std::string type = json.at("@type").get<std::string>();
    if ((type != kLongType && type != kUnsignedLongType) || !json.contains("value") || !json["value"].is_string())
        throw firestore::CloudError(QStringLiteral("internal"), QStringLiteral("a function answered an unknown type"));
    const QString text = QString::fromStdString(json["value"].get<std::string>());
    bool ok = false;
    // The conversion fails when the number does not fit, and the text is then read as a double:
    // "18446744073709551615" becomes about 1.8446744073709552e19, losing its last digits.
    const qlonglong value = text.toLongLong(&ok);
    if (ok) return firestore::Value(int64_t(value));
    const double approximate = text.toDouble(&ok);  // an unsigned value beyond the signed range
    if (ok) return firestore::Value(approximate);
    throw firestore::CloudError(QStringLiteral("internal"), QStringLiteral("a function answered a malformed number"));
}

}  // namespace

nlohmann::json encodeCallable(const firestore::Value& value) {
    using firestore::ValueType;
    switch (value.type()) {
    case ValueType::Null: return nullptr;
    case ValueType::Boolean: return value.toBool();
    case ValueType::Integer: {
        const int64_t n = value.toInteger();
        // Both limits still travel as plain numbers: 9007199254740992 does, while 9007199254740993
        // has no exact double and is wrapped.
        if (n >= -kExactLimit && n <= kExactLimit) return n;
        return {{"@type", kLongType}, {"value", std::to_string(n)}};
    }
    case ValueType::Double:
        // The JSON library writes NaN and infinities as null, so without this check they would
        // arrive as missing values.
        if (!std::isfinite(value.toDouble())) throw notEncodable(QStringLiteral("a number that is not finite"));
        return value.toDouble();
    case ValueType::Timestamp:
        return utf8(value.toTimestamp().toDateTime().toString(Qt::ISODateWithMs));
    case ValueType::String: return utf8(value.toString());
    case ValueType::Array: {
        // A default-constructed json is null; starting from an explicit array makes an empty one
        // travel as []. The map case does the same for {}.
        nlohmann::json out = nlohmann::json::array();
        for (const firestore::Value& element : value.toArray()) out.push_back(encodeCallable(element));
        return out;
    }
    case ValueType::Map: {
        nlohmann::json out = nlohmann::json::object();
        for (const auto& [key, element] : value.toMap()) out[utf8(key)] = encodeCallable(element);
        return out;
    }
    // One such value at any depth fails the whole encoding.
    default: throw notEncodable(firestore::Value::typeName(value.type()));
    }
}

firestore::Value decodeCallable(const nlohmann::json& json) {
    switch (json.type()) {
    case nlohmann::json::value_t::null: return {};
    case nlohmann::json::value_t::boolean: return json.get<bool>();
    case nlohmann::json::value_t::number_integer: return json.get<int64_t>();
    // The parser gives non-negative integers this type, so an ordinary 5 comes through here.
    // Values above the signed maximum become doubles and may lose their low digits.
    case nlohmann::json::value_t::number_unsigned: {
        const uint64_t n = json.get<uint64_t>();
        if (n <= uint64_t(INT64_MAX)) return int64_t(n);
        return double(n);
    }
    case nlohmann::json::value_t::number_float: return json.get<double>();
    case nlohmann::json::value_t::string: return QString::fromStdString(json.get<std::string>());
    case nlohmann::json::value_t::array: {
        firestore::Array out;
        for (const nlohmann::json& element : json) out.push_back(decodeCallable(element));
        return out;
    }
    case nlohmann::json::value_t::object: {
        // Checked before the entries are read: an object with this key is either unwrapped to a
        // number or refused, and does not become a map.
        if (json.contains("@type")) return decodeWrapped(json);
        firestore::Map out;
        for (const auto& [key, element] : json.items()) out[QString::fromStdString(key)] = decodeCallable(element);
        return out;
    }
    // Binary and discarded values, the remaining types, read as null.
    default: return {};
    }
}

}  // namespace functions
