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

// Builds the document's values straight from the parser's events, without a JSON tree in
// between: opening a store reads every document, so this is where its time goes.
// Short texts (statuses, salon ids, service names) repeat across documents and share one copy.
class Builder : public nlohmann::json_sax<json> {
public:
    Builder(std::unordered_map<std::string, QString>& names, std::unordered_map<std::string, QString>& texts)
        : m_names(names), m_texts(texts) {}

    Map take() { return std::move(m_root); }

    bool null() override { return put(nullptr); }
    bool boolean(bool b) override { return put(b); }
    bool number_integer(number_integer_t i) override { return put(int64_t(i)); }
    bool number_unsigned(number_unsigned_t u) override {
        if (u > uint64_t(std::numeric_limits<int64_t>::max())) malformed("integer out of range");
        return put(int64_t(u));
    }
    bool number_float(number_float_t d, const string_t&) override { return put(double(d)); }
    bool string(string_t& s) override {
        return put(s.size() <= kShortText ? shared(m_texts, s) : QString::fromStdString(s));
    }
    bool binary(binary_t&) override { malformed("binary value"); }

    bool start_object(std::size_t) override {
        // The document itself and the body of a "m" tag are maps; any other object is a tag.
        const bool isMap = m_stack.empty() || (m_stack.back().kind == Kind::Tag && m_stack.back().tag == "m");
        m_stack.push_back(Frame{isMap ? Kind::Map : Kind::Tag});
        return true;
    }
    bool key(string_t& k) override {
        Frame& top = m_stack.back();
        if (top.kind == Kind::Map) {
            top.key = shared(m_names, k);
        } else if (top.tag.empty()) {
            top.tag = k;
        } else {
            malformed("tagged value with more than one tag");
        }
        return true;
    }
    bool end_object() override {
        Frame frame = std::move(m_stack.back());
        m_stack.pop_back();
        if (frame.kind == Kind::Map) {
            if (m_stack.empty()) {
                m_root = std::move(frame.map);
                return true;
            }
            return put(std::move(frame.map));
        }
        return put(untag(frame));
    }
    bool start_array(std::size_t) override {
        if (m_stack.empty()) malformed("not a JSON object");
        m_stack.push_back(Frame{Kind::Array});
        return true;
    }
    bool end_array() override {
        Array array = std::move(m_stack.back().array);
        m_stack.pop_back();
        return put(std::move(array));
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        malformed("not valid JSON");
    }

private:
    static constexpr size_t kShortText = 32;
    static constexpr size_t kMaxShared = 4096;
    enum class Kind { Map, Array, Tag };
    struct Frame {
        Kind kind;
        Map map;
        Array array;
        QString key;
        std::string tag;
        std::optional<Value> body;
    };

    // The table's copy of s. A full table still serves the texts it holds: the frequent ones
    // arrive early, and a small table stays in the processor's cache.
    static QString shared(std::unordered_map<std::string, QString>& table, const std::string& s) {
        if (const auto it = table.find(s); it != table.end()) return it->second;
        QString text = QString::fromStdString(s);
        if (table.size() < kMaxShared) table.emplace(s, text);
        return text;
    }

    bool put(Value v) {
        if (m_stack.empty()) malformed("not a JSON object");
        Frame& top = m_stack.back();
        switch (top.kind) {
        case Kind::Map: top.map.insert_or_assign(top.map.end(), top.key, std::move(v)); break;
        case Kind::Array: top.array.push_back(std::move(v)); break;
        case Kind::Tag:
            if (top.body) malformed("tagged value with more than one body");
            top.body = std::move(v);
            break;
        }
        return true;
    }

    static Value untag(const Frame& f) {
        if (!f.body) malformed("tagged value without a body");
        const Value& b = *f.body;
        const auto pair = [&](auto check) {
            return b.isArray() && b.toArray().size() == 2 && check(b.toArray()[0]) && check(b.toArray()[1]);
        };
        if (f.tag == "m" && b.isMap()) return b;
        if (f.tag == "t" && pair([](const Value& v) { return v.isInteger(); })) {
            const int64_t nanos = b.toArray()[1].toInteger();
            if (nanos < 0 || nanos > 999'999'999) malformed("timestamp nanoseconds out of range");
            return Timestamp{b.toArray()[0].toInteger(), int32_t(nanos)};
        }
        if (f.tag == "g" && pair([](const Value& v) { return v.isNumber(); })) {
            return GeoPoint{b.toArray()[0].toNumber(), b.toArray()[1].toNumber()};
        }
        if (b.isString()) {
            const QString& s = b.toString();
            if (f.tag == "b") return QByteArray::fromBase64(s.toLatin1());
            if (f.tag == "r") return Reference{s};
            if (f.tag == "d" && s == u"NaN") return std::numeric_limits<double>::quiet_NaN();
            if (f.tag == "d" && s == u"Infinity") return std::numeric_limits<double>::infinity();
            if (f.tag == "d" && s == u"-Infinity") return -std::numeric_limits<double>::infinity();
        }
        malformed("unknown tag");
    }

    std::unordered_map<std::string, QString>& m_names;
    std::unordered_map<std::string, QString>& m_texts;
    std::vector<Frame> m_stack;
    Map m_root;
};

}  // namespace

std::string encodeDocument(const Map& data) { return encodeMap(data).dump(); }

Map DocumentDecoder::decode(std::string_view encoded) {
    Builder builder(m_names, m_texts);
    if (!json::sax_parse(encoded.begin(), encoded.end(), &builder)) malformed("not valid JSON");
    return builder.take();
}

}  // namespace firestore
