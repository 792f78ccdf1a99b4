/*
 * Turns a document stored as tagged JSON into a Map, refusing what breaks the format or the
 * limits. The parser sends its events to Builder, which keeps one stack frame for each open map,
 * array or tag object. A finished value goes through put() into the top frame; a frame that closes
 * becomes a value of the frame below, tag objects by way of untag(). The outermost map ends up in
 * m_root, and its size is checked once the whole input is read. Refusals are thrown by
 * malformed(), so a partly built document is never returned.
 */
#include "platform/firestore/legacy_document_codec.h"

#include "platform/firestore/document_limits.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

namespace firestore {

namespace {

using json = nlohmann::json;

// Callbacks that end in this call need no return statement. LevelStore::load() catches the error,
// reports that document as damaged and goes on with the next.
[[noreturn]] void malformed(const QString& what) {
    throw CloudError(QStringLiteral("data-loss"), QStringLiteral("malformed stored document: %1").arg(what));
}

// Builds the document's values straight from the parser's events, without a JSON tree in
// between. nlohmann's event parser keeps its own stack, so a deep input never recurses; the
// nesting limit stops it as soon as the input goes too deep.
class Builder : public nlohmann::json_sax<json> {
public:
    Map take() { return std::move(m_root); }

    bool null() override { return put(nullptr); }
    bool boolean(bool b) override { return put(b); }
    bool number_integer(number_integer_t i) override { return put(int64_t(i)); }
    // The parser reports non-negative integers here and negative ones to number_integer().
    // 9223372036854775807 still fits the signed value; 9223372036854775808 is refused instead of
    // wrapping to a negative number.
    bool number_unsigned(number_unsigned_t u) override {
        if (u > uint64_t(std::numeric_limits<int64_t>::max())) malformed(QStringLiteral("integer out of range"));
        return put(int64_t(u));
    }
    bool number_float(number_float_t d, const string_t&) override { return put(double(d)); }
    bool string(string_t& s) override { return put(QString::fromStdString(s)); }
    bool binary(binary_t&) override { malformed(QStringLiteral("binary value")); }

    bool start_object(std::size_t) override {
        // The document itself and the body of a "m" tag are maps; any other object is a tag.
        const bool isMap = m_stack.empty() || (m_stack.back().kind == Kind::Tag && m_stack.back().tag == "m");
        push(isMap ? Kind::Map : Kind::Tag);
        return true;
    }
    bool key(string_t& k) override {
        Frame& top = m_stack.back();
        if (top.kind == Kind::Map) {
            top.key = QString::fromStdString(k);
        } else if (top.tag.empty()) {
            top.tag = k;
        } else {
            malformed(QStringLiteral("tagged value with more than one tag"));
        }
        return true;
    }
    bool end_object() override {
        // The frame leaves the stack before put() runs, since put() adds to whatever is on top,
        // which must by then be the parent.
        Frame frame = std::move(m_stack.back());
        m_stack.pop_back();
        if (frame.kind == Kind::Map) {
            if (m_stack.empty()) {
                m_root = std::move(frame.map);
                return true;
            }
            return put(std::move(frame.map));
        }
        return put(untag(std::move(frame)));
    }
    bool start_array(std::size_t) override {
        if (m_stack.empty()) malformed(QStringLiteral("not a JSON object"));
        push(Kind::Array);
        return true;
    }
    bool end_array() override {
        Array array = std::move(m_stack.back().array);
        m_stack.pop_back();
        return put(std::move(array));
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        malformed(QStringLiteral("not valid JSON"));
    }

private:
    enum class Kind { Map, Array, Tag };
    struct Frame {
        Kind kind;
        int depth;  // maps and arrays around this frame's values, the document's own map not counted
        Map map;
        Array array;
        QString key;
        std::string tag;
        // Optional, so that a tag whose body is null differs from one with no body.
        std::optional<Value> body;
    };

    void push(Kind kind) {
        // A tag and the pair of a timestamp or geo point inside it are one value, not a level.
        const bool inTag = !m_stack.empty() && m_stack.back().kind == Kind::Tag;
        const int outer = m_stack.empty() ? -1 : m_stack.back().depth;
        // In {"a": {"m": {"b": [1]}}} the document and the tag are at 0, the inner map at 1 and
        // the array at 2; the array in {"a": {"t": [5, 7]}} stays at 0.
        const int depth = kind == Kind::Tag || (kind == Kind::Array && inTag) ? outer : outer + 1;
        if (depth > kMaxNestingDepth) malformed(QStringLiteral("nested deeper than %1 levels").arg(kMaxNestingDepth));
        m_stack.push_back(Frame{kind, depth, {}, {}, {}, {}, {}});
    }

    bool put(Value v) {
        if (m_stack.empty()) malformed(QStringLiteral("not a JSON object"));
        Frame& top = m_stack.back();
        switch (top.kind) {
        // A name repeated in the input keeps its last value.
        case Kind::Map: top.map.insert_or_assign(top.map.end(), top.key, std::move(v)); break;
        case Kind::Array: top.array.push_back(std::move(v)); break;
        case Kind::Tag:
            // key() refuses a second key once a tag is set, but an empty key leaves the tag empty:
            // {"": 1, "b": "x"} gets as far as its second value and is refused here.
            if (top.body) malformed(QStringLiteral("tagged value with more than one body"));
            top.body = std::move(v);
            break;
        }
        return true;
    }

    // The tagged value; its body is moved, never copied, so that nested maps cost their size once.
    static Value untag(Frame&& f) {
        // An empty object in the place of a value ends here; an empty map is written {"m": {}}.
        if (!f.body) malformed(QStringLiteral("tagged value without a body"));
        Value& b = *f.body;
        const auto pair = [&](auto check) {
            return b.isArray() && b.toArray().size() == 2 && check(b.toArray()[0]) && check(b.toArray()[1]);
        };
        if (f.tag == "m" && b.isMap()) return std::move(b);
        if (f.tag == "t" && pair([](const Value& v) { return v.isInteger(); })) {
            const int64_t nanos = b.toArray()[1].toInteger();
            // Checked in 64 bits, because narrowing to int32_t first could turn a value out of
            // range into a plausible one.
            if (nanos < 0 || nanos > 999'999'999) malformed(QStringLiteral("timestamp nanoseconds out of range"));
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
        // Also reached by a known tag whose body has the wrong form, such as {"t": [5]} or {"d":
        // "1.5"}.
        malformed(QStringLiteral("unknown tag"));
    }

    std::vector<Frame> m_stack;
    Map m_root;
};

}  // namespace

Map decodeLegacyDocument(const QString& path, std::string_view encoded) {
    Builder builder;
    if (!json::sax_parse(encoded.begin(), encoded.end(), &builder)) malformed(QStringLiteral("not valid JSON"));
    Map data = builder.take();
    const size_t size = documentSize(path, data);
    if (size > kMaxDocumentBytes) {
        malformed(QStringLiteral("%1 bytes, beyond the limit of %2").arg(size).arg(kMaxDocumentBytes));
    }
    return data;
}

}  // namespace firestore
