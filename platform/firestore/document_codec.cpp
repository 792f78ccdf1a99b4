#include "platform/firestore/document_codec.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace firestore {

namespace {

using json = nlohmann::json;

json encode(const Value& v);

json encodeMap(const Map& m) {
    json out = json::object();
    for (const auto& [key, value] : m) out[key.toStdString()] = encode(value);
    return out;
}

json tagged(const char* tag, json value) {
    json out = json::object();
    out[tag] = std::move(value);
    return out;
}

json encode(const Value& v) {
    switch (v.type()) {
    case ValueType::Null: return nullptr;
    case ValueType::Boolean: return v.toBool();
    case ValueType::Integer: return v.toInteger();
    case ValueType::Double: {
        const double d = v.toDouble();
        if (std::isnan(d)) return tagged("d", "NaN");
        if (std::isinf(d)) return tagged("d", d > 0 ? "Infinity" : "-Infinity");
        return d;
    }
    case ValueType::Timestamp: return tagged("t", json::array({v.toTimestamp().seconds, v.toTimestamp().nanos}));
    case ValueType::String: return v.toString().toStdString();
    case ValueType::Bytes: return tagged("b", v.toBytes().toBase64().toStdString());
    case ValueType::Reference: return tagged("r", v.toReference().path.toStdString());
    case ValueType::GeoPoint: return tagged("g", json::array({v.toGeoPoint().latitude, v.toGeoPoint().longitude}));
    case ValueType::Array: {
        json out = json::array();
        for (const Value& e : v.toArray()) out.push_back(encode(e));
        return out;
    }
    case ValueType::Map: return tagged("m", encodeMap(v.toMap()));
    case ValueType::Transform: break;  // resolved before anything is stored
    }
    throw CloudError(QStringLiteral("internal"), QStringLiteral("a field transform cannot be stored"));
}

[[noreturn]] void malformed(const char* what) {
    throw CloudError(QStringLiteral("data-loss"), QStringLiteral("malformed stored document: %1").arg(QLatin1String(what)));
}

QString text(const json& j) { return QString::fromStdString(j.get_ref<const std::string&>()); }

}  // namespace

std::string encodeDocument(const Map& data) { return encodeMap(data).dump(); }

Map DocumentDecoder::decode(std::string_view encoded) {
    json root = json::parse(encoded, nullptr, false);
    if (root.is_discarded() || !root.is_object()) malformed("not a JSON object");

    // Recursive lambdas over the parsed tree; names come from the shared table.
    std::function<Value(const json&)> value;
    const auto map = [&](const json& object) {
        if (!object.is_object()) malformed("map is not an object");
        Map out;
        for (auto it = object.begin(); it != object.end(); ++it) {
            auto [name, added] = m_names.try_emplace(it.key());
            if (added) name->second = QString::fromStdString(it.key());
            out.emplace_hint(out.end(), name->second, value(it.value()));
        }
        return out;
    };
    value = [&](const json& j) -> Value {
        switch (j.type()) {
        case json::value_t::null: return nullptr;
        case json::value_t::boolean: return j.get<bool>();
        case json::value_t::number_integer: return j.get<int64_t>();
        case json::value_t::number_unsigned:
            if (j.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max())) malformed("integer out of range");
            return int64_t(j.get<uint64_t>());
        case json::value_t::number_float: return j.get<double>();
        case json::value_t::string: return text(j);
        case json::value_t::array: {
            Array out;
            out.reserve(j.size());
            for (const json& e : j) out.push_back(value(e));
            return out;
        }
        case json::value_t::object: break;
        default: malformed("unexpected JSON type");
        }
        if (j.size() != 1) malformed("tagged value without exactly one tag");
        const std::string& tag = j.begin().key();
        const json& body = j.begin().value();
        if (tag == "m") return map(body);
        if (tag == "t" && body.is_array() && body.size() == 2 && body[0].is_number_integer() && body[1].is_number_integer()) {
            return Timestamp{body[0].get<int64_t>(), body[1].get<int32_t>()};
        }
        if (tag == "b" && body.is_string()) return QByteArray::fromBase64(QByteArray::fromStdString(body.get_ref<const std::string&>()));
        if (tag == "r" && body.is_string()) return Reference{text(body)};
        if (tag == "g" && body.is_array() && body.size() == 2 && body[0].is_number() && body[1].is_number()) {
            return GeoPoint{body[0].get<double>(), body[1].get<double>()};
        }
        if (tag == "d" && body.is_string()) {
            const std::string& s = body.get_ref<const std::string&>();
            if (s == "NaN") return std::numeric_limits<double>::quiet_NaN();
            if (s == "Infinity") return std::numeric_limits<double>::infinity();
            if (s == "-Infinity") return -std::numeric_limits<double>::infinity();
        }
        malformed("unknown tag");
    };
    return map(root);
}

}  // namespace firestore
