/*
 * Turns a document's map into a compact string of tagged bytes, and checks, decodes or searches
 * such strings. Writing recurses from encodeDocument() through putValue(); reading starts at
 * documentBody(), which tests the envelope and returns a Reader bounded to the top-level entries.
 * checkStoredDocument() walks the whole content against the limits, and skipValue() relies on that
 * walk having passed. Writer, checker, decoder and skipper each spell out the layout of a tag, so
 * a change to one has to be made in all four.
 */
#include "platform/firestore/document_codec.h"

#include "platform/firestore/document_limits.h"

#include <algorithm>
#include <cstring>

namespace firestore {

namespace {

constexpr uint8_t kVersion = 1;

// These numbers are what lies on disk, from 0 for kNull to 11 for kMap. Moving or inserting one
// under the same kVersion would make existing stores read as other types.
enum Tag : uint8_t {
    kNull, kFalse, kTrue, kInteger, kDouble, kTimestamp, kString, kBytes, kReference, kGeoPoint, kArray, kMap
};

// --- Writing ---

void putVarint(std::string& out, uint64_t v) {
    // Seven bits a byte, lowest first, with the high bit set on all but the last: 300 becomes 0xAC
    // 0x02. Zero still takes one byte, from the push after the loop.
    while (v >= 0x80) {
        out.push_back(char(uint8_t(v) | 0x80));
        v >>= 7;
    }
    out.push_back(char(v));
}

// Moves the sign into the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
// become 0, 1, 2, 3. The left shift is done unsigned, so the smallest int64 does not overflow.
uint64_t zigzag(int64_t v) { return (uint64_t(v) << 1) ^ uint64_t(v >> 63); }
int64_t unzigzag(uint64_t v) { return int64_t(v >> 1) ^ -int64_t(v & 1); }

// Copies the bit pattern in the machine's own byte order, as Reader::f64() takes it back, so that
// negative zero and NaN survive.
void putDouble(std::string& out, double d) {
    char bytes[8];
    std::memcpy(bytes, &d, 8);
    out.append(bytes, 8);
}

void putText(std::string& out, const QString& s) {
    const QByteArray utf8 = s.toUtf8();
    // The length counts UTF-8 bytes, not the units of the QString: "é" is one unit but is stored
    // with length 2.
    putVarint(out, uint64_t(utf8.size()));
    out.append(utf8.constData(), size_t(utf8.size()));
}

void putValue(std::string& out, const Value& v);

// A map or array: its tag, the length of its body in 4 bytes, filled in once the body is written.
template <class Body>
void putContainer(std::string& out, Tag tag, size_t count, Body body) {
    out.push_back(char(tag));
    // An offset rather than a pointer, because body() appends to out and may move its buffer.
    const size_t at = out.size();
    out.append(4, '\0');
    putVarint(out, count);
    body();
    // The length covers the count and the entries but neither the tag nor itself: an empty map has
    // length 1, an array of null and true has length 3. Reader::container() depends on the count
    // lying inside.
    const auto length = uint32_t(out.size() - at - 4);
    std::memcpy(out.data() + at, &length, 4);
}

void putMap(std::string& out, const Map& m) {
    putContainer(out, kMap, m.size(), [&] {
        // Entries go out in the map's own order, which is what lets readMapBody() insert each one
        // at the end.
        for (const auto& [key, value] : m) {
            putText(out, key);
            putValue(out, value);
        }
    });
}

void putValue(std::string& out, const Value& v) {
    switch (v.type()) {
    case ValueType::Null: out.push_back(char(kNull)); return;
    case ValueType::Boolean: out.push_back(char(v.toBool() ? kTrue : kFalse)); return;
    case ValueType::Integer:
        out.push_back(char(kInteger));
        putVarint(out, zigzag(v.toInteger()));
        return;
    case ValueType::Double:
        out.push_back(char(kDouble));
        putDouble(out, v.toDouble());
        return;
    case ValueType::Timestamp:
        out.push_back(char(kTimestamp));
        putVarint(out, zigzag(v.toTimestamp().seconds));
        // Written without zigzag, as it is meant to lie between 0 and 999,999,999; nanosOf()
        // refuses anything else on reading.
        putVarint(out, uint64_t(v.toTimestamp().nanos));
        return;
    case ValueType::String:
        out.push_back(char(kString));
        putText(out, v.toString());
        return;
    case ValueType::Bytes:
        out.push_back(char(kBytes));
        putVarint(out, uint64_t(v.toBytes().size()));
        out.append(v.toBytes().constData(), size_t(v.toBytes().size()));
        return;
    case ValueType::Reference:
        out.push_back(char(kReference));
        putText(out, v.toReference().path);
        return;
    case ValueType::GeoPoint:
        out.push_back(char(kGeoPoint));
        putDouble(out, v.toGeoPoint().latitude);
        putDouble(out, v.toGeoPoint().longitude);
        return;
    case ValueType::Array: {
        const Array& a = v.toArray();
        putContainer(out, kArray, a.size(), [&] {
            for (const Value& e : a) putValue(out, e);
        });
        return;
    }
    case ValueType::Map: putMap(out, v.toMap()); return;
    case ValueType::Transform: break;  // resolved before anything is stored
    }
    throw CloudError(QStringLiteral("internal"), QStringLiteral("a field transform cannot be stored"));
}

// --- Reading ---

[[noreturn]] void malformed(const QString& what) {
    throw CloudError(QStringLiteral("data-loss"), QStringLiteral("malformed stored document: %1").arg(what));
}

// The bytes of a stored document, read front to back; reading past the end is malformed.
struct Reader {
    const char* p;
    const char* end;

    size_t left() const { return size_t(end - p); }
    void need(size_t n) const {
        // Compares with the bytes left instead of forming p + n, which a damaged length could push
        // beyond the buffer.
        if (left() < n) malformed(QStringLiteral("truncated"));
    }
    uint8_t byte() {
        need(1);
        return uint8_t(*p++);
    }
    uint64_t varint() {
        uint64_t v = 0;
        // At most ten bytes, with shifts 0 to 63; of a tenth byte only the lowest bit fits. 0xAC
        // 0x02 gives 44 + (2 << 7) = 300.
        for (int shift = 0; shift < 64; shift += 7) {
            const uint8_t b = byte();
            v |= uint64_t(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        malformed(QStringLiteral("number too long"));
    }
    // Returns a view into the stored bytes, valid only as long as they are.
    std::string_view take(uint64_t n) {
        need(size_t(n));
        const std::string_view s(p, size_t(n));
        p += n;
        return s;
    }
    std::string_view text() { return take(varint()); }
    double f64() {
        double d;
        // Copied because the eight bytes may start at any address, aligned or not.
        std::memcpy(&d, take(8).data(), 8);
        return d;
    }
    uint32_t u32() {
        uint32_t n;
        std::memcpy(&n, take(4).data(), 4);
        return n;
    }
    // The body of a map or array: a reader over exactly its bytes, and its number of entries.
    std::pair<Reader, uint64_t> container() {
        // Moves this reader past the whole container at once, so the caller goes on behind it
        // however much of inner is read.
        const std::string_view body = take(u32());
        Reader inner{body.data(), body.data() + body.size()};
        const uint64_t count = inner.varint();
        return {inner, count};
    }
};

int32_t nanosOf(uint64_t n) {
    if (n > 999'999'999) malformed(QStringLiteral("timestamp nanoseconds out of range"));
    return int32_t(n);
}

// Counts 16 bytes plus each segment's length and one more: "users/ab" is 16 + 6 + 3 = 25. It has
// to agree with documentNameSize(), which does the same from a QString.
size_t nameSize(std::string_view reference) {
    size_t n = 16;
    for (size_t start = 0;;) {
        const size_t slash = reference.find('/', start);
        n += (slash == std::string_view::npos ? reference.size() : slash) - start + 1;
        if (slash == std::string_view::npos) return n;
        start = slash + 1;
    }
}

// Walks one value, checking its form and nesting, and adds its storage size to size.
void checkValue(Reader& r, int depth, size_t& size) {
    const uint8_t tag = r.byte();
    switch (tag) {
    case kNull:
    case kFalse:
    case kTrue: size += 1; return;
    // The sizes are those of valueSize(), not the encoded lengths: the integer 5 counts 8 although
    // it is stored in two bytes. If the two differed, a document accepted by a commit could be
    // refused at the next opening.
    case kInteger: r.varint(); size += 8; return;
    case kDouble: r.take(8); size += 8; return;
    case kTimestamp:
        r.varint();
        // Called for its range check alone; the result is not needed.
        nanosOf(r.varint());
        size += 8;
        return;
    case kString: size += r.text().size() + 1; return;
    // Bytes share the length-prefixed form of a text but do not count the extra byte that a string
    // does.
    case kBytes: size += r.text().size(); return;
    case kReference: size += nameSize(r.text()); return;
    case kGeoPoint: r.take(16); size += 16; return;
    case kArray:
    case kMap: {
        const bool isMap = tag == kMap;
        // Tested before descending, so damaged input cannot recurse beyond the limit. depth is a
        // copy, so siblings do not add up.
        if (++depth > kMaxNestingDepth) malformed(QStringLiteral("nested deeper than %1 levels").arg(kMaxNestingDepth));
        auto [inner, count] = r.container();
        // A count that is too large ends when inner runs out of bytes, since an entry takes at
        // least one.
        for (uint64_t i = 0; i < count; ++i) {
            if (isMap) size += inner.text().size() + 1;
            checkValue(inner, depth, size);
        }
        // skipValue() steps by the length and readValue() by the count; this test makes sure that
        // both end at the same byte.
        if (inner.left()) malformed(QStringLiteral("a map or array longer than its entries"));
        return;
    }
    default: malformed(QStringLiteral("unknown value tag"));
    }
}

// Short texts (statuses, salon ids, service names) and field names repeat from one document to the
// next: the decoder of each thread shares one copy of each. Each is held with its bytes in an
// open-addressed table whose hashes lie apart from the texts, so that a search reads one line of
// hashes and the one text whose hash matches. A full neighbourhood still serves the texts it holds:
// the frequent ones arrive early.
class SharedTexts {
public:
    QString get(std::string_view utf8) {
        if (utf8.size() > kShortText) return fromUtf8(utf8);
        if (m_hashes.empty()) {
            m_hashes.resize(kSlots);
            m_texts.resize(kSlots);
        }
        const uint32_t hash = hashOf(utf8);
        for (size_t i = 0; i < kProbes; ++i) {
            // The mask wraps the search round the table's end: slot 8191 is followed by slot 0.
            const size_t at = (hash + i) & (kSlots - 1);
            // Entries are never removed, so the first free slot proves that the text is not held
            // further on.
            if (m_hashes[at] == 0) {
                m_hashes[at] = hash;
                Text& t = m_texts[at];
                t.size = uint8_t(utf8.size());
                std::memcpy(t.bytes, utf8.data(), utf8.size());
                t.text = fromUtf8(utf8);
                return t.text;
            }
            const Text& t = m_texts[at];
            // Equal hashes alone prove nothing; the size and the bytes decide.
            if (m_hashes[at] == hash && t.size == utf8.size() && std::memcmp(t.bytes, utf8.data(), utf8.size()) == 0) return t.text;
        }
        // All eight slots hold other texts: this one is built anew and not kept, so the table
        // never grows.
        return fromUtf8(utf8);
    }

private:
    static constexpr size_t kShortText = 32;
    static constexpr size_t kSlots = 8192;  // a power of two
    static constexpr size_t kProbes = 8;
    struct Text {
        uint8_t size = 0;
        // Only the first size bytes are set and compared.
        char bytes[kShortText];
        QString text;
    };
    // FNV-1a, never 0 (a free slot): short texts hashed in a few cycles.
    static uint32_t hashOf(std::string_view s) {
        uint32_t h = 2166136261u;
        for (const char c : s) h = (h ^ uint8_t(c)) * 16777619u;
        // Setting the lowest bit keeps the hash from being 0. Searches therefore start at odd
        // slots, and even ones fill through probing.
        return h | 1;
    }
    static QString fromUtf8(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
    // Allocated on first use: most threads never decode.
    std::vector<uint32_t> m_hashes;
    std::vector<Text> m_texts;
};

// One table per thread needs no lock. The texts handed out may go to other threads, as QString
// counts its shared data atomically.
SharedTexts& sharedTexts() {
    thread_local SharedTexts texts;
    return texts;
}

Value readValue(Reader& r, SharedTexts& texts);

Map readMapBody(Reader& r, uint64_t count, SharedTexts& texts) {
    Map m;
    for (uint64_t i = 0; i < count; ++i) {
        // Read in a statement of its own: as arguments of one call, key and value could be read in
        // either order.
        QString key = texts.get(r.text());
        m.emplace_hint(m.end(), std::move(key), readValue(r, texts));
    }
    return m;
}

Value readValue(Reader& r, SharedTexts& texts) {
    switch (r.byte()) {
    case kNull: return nullptr;
    case kFalse: return false;
    case kTrue: return true;
    case kInteger: return unzigzag(r.varint());
    case kDouble: return r.f64();
    case kTimestamp: {
        const int64_t seconds = unzigzag(r.varint());
        return Timestamp{seconds, nanosOf(r.varint())};
    }
    case kString: return texts.get(r.text());
    case kBytes: {
        const std::string_view b = r.text();
        return QByteArray(b.data(), qsizetype(b.size()));
    }
    case kReference: {
        const std::string_view s = r.text();
        return Reference{QString::fromUtf8(s.data(), qsizetype(s.size()))};
    }
    case kGeoPoint: {
        const double latitude = r.f64();
        return GeoPoint{latitude, r.f64()};
    }
    case kArray: {
        auto [inner, count] = r.container();
        Array a;
        // An element takes at least one byte, so the bytes left cap what a damaged count can make
        // this allocate.
        a.reserve(size_t(std::min<uint64_t>(count, inner.left())));
        for (uint64_t i = 0; i < count; ++i) a.push_back(readValue(inner, texts));
        return a;
    }
    case kMap: {
        auto [inner, count] = r.container();
        return readMapBody(inner, count, texts);
    }
    default: malformed(QStringLiteral("unknown value tag"));
    }
}

// A reader positioned on the document's map, after the version byte and the map's tag.
std::pair<Reader, uint64_t> documentBody(std::string_view stored) {
    Reader r{stored.data(), stored.data() + stored.size()};
    if (r.byte() != kVersion) malformed(QStringLiteral("unknown encoding"));
    if (r.byte() != kMap) malformed(QStringLiteral("not a map"));
    auto body = r.container();
    // container() has moved r past the whole map, so anything left lies behind the document.
    if (r.left()) malformed(QStringLiteral("bytes after the document"));
    return body;
}

// Steps over one value without reading it (the document was checked before).
void skipValue(Reader& r) {
    switch (r.byte()) {
    case kInteger: r.varint(); return;
    case kDouble: r.take(8); return;
    case kTimestamp:
        r.varint();
        r.varint();
        return;
    case kString:
    case kBytes:
    case kReference: r.text(); return;
    case kGeoPoint: r.take(16); return;
    case kArray:
    // The stored length lets a nested map or array be passed in one step, whatever it holds.
    case kMap: r.take(r.u32()); return;
    // Null, false and true have no body. An unknown tag would land here too, which is why the
    // document must have been checked.
    default: return;
    }
}

}  // namespace

std::string encodeDocument(const Map& data) {
    std::string out;
    out.reserve(256);
    out.push_back(char(kVersion));
    putMap(out, data);
    return out;
}

// The first byte tells the forms apart: "{" is 123, while the binary form starts with kVersion, 1.
bool isLegacyEncoding(std::string_view stored) { return !stored.empty() && stored.front() == '{'; }

void checkStoredDocument(std::string_view path, std::string_view stored) {
    auto [body, count] = documentBody(stored);
    // Starts like documentSize(): "users/ab" holding {n: 5} comes to 25 + 32 + 2 + 8 = 67.
    size_t size = nameSize(path) + 32;
    for (uint64_t i = 0; i < count; ++i) {
        size += body.text().size() + 1;
        // Each top-level value starts at depth 0, so the document's own map is not counted as a
        // level.
        checkValue(body, 0, size);
    }
    if (body.left()) malformed(QStringLiteral("a map longer than its entries"));
    if (size > kMaxDocumentBytes) {
        malformed(QStringLiteral("%1 bytes, beyond the limit of %2").arg(size).arg(kMaxDocumentBytes));
    }
}

Map decodeDocument(std::string_view stored) {
    // The names and values are copied out, so the map does not depend on stored afterwards.
    auto [body, count] = documentBody(stored);
    return readMapBody(body, count, sharedTexts());
}

bool StoredField::namedOutsideAscii(QStringView key) const {
    return QString::fromUtf8(name.data(), qsizetype(name.size())) == key;
}

FieldList decodeFieldList(std::string_view stored) {
    auto [body, count] = documentBody(stored);
    SharedTexts& texts = sharedTexts();
    FieldList fields;
    fields.reserve(size_t(std::min<uint64_t>(count, body.left())));
    for (uint64_t i = 0; i < count; ++i) {
        StoredField& f = fields.emplace_back();
        f.name = body.text();
        // Worked out once per field so that named() can compare bytes with units directly, without
        // testing the name at each call.
        f.asciiName = std::all_of(f.name.begin(), f.name.end(), [](char c) { return uint8_t(c) < 0x80; });
        f.value = readValue(body, texts);
    }
    return fields;
}

StoredFieldPath storedFieldPath(const QStringList& fieldPath) {
    StoredFieldPath out;
    // toStdString() gives UTF-8, so names can be compared byte for byte with the stored ones.
    for (const QString& name : fieldPath) out.push_back(name.toStdString());
    return out;
}

namespace {

// The value at path[step..] inside the value r is on (r moves past what it reads).
std::optional<Value> valueAt(Reader& r, const StoredFieldPath& path, size_t step) {
    // For the path a.b, storedFields() finds "a" and calls with step 1; the entry "b" leads to
    // step 2, the path's end, where the value is decoded.
    if (step == path.size()) return readValue(r, sharedTexts());
    if (r.byte() != kMap) return std::nullopt;
    auto [body, count] = r.container();
    for (uint64_t i = 0; i < count; ++i) {
        if (body.text() == path[step]) return valueAt(body, path, step + 1);
        // Puts body on the next name; without it the value's bytes would be read as one.
        skipValue(body);
    }
    return std::nullopt;
}

}  // namespace

std::pair<std::optional<Value>, std::optional<Value>> storedFields(std::string_view stored, const StoredFieldPath& first,
                                                                   const StoredFieldPath& second) {
    std::pair<std::optional<Value>, std::optional<Value>> out;
    auto [body, count] = documentBody(stored);
    // Counts the paths that are not empty; with none the loop does not run.
    size_t wanted = !first.empty() + !second.empty();
    for (uint64_t i = 0; i < count && wanted > 0; ++i) {
        const std::string_view name = body.text();
        for (const auto& [path, found] : {std::pair(&first, &out.first), std::pair(&second, &out.second)}) {
            if (path->empty() || name != path->front()) continue;
            // A copy, so that a.b and a.c can both start from the value of "a" and body still
            // stands before it for skipValue().
            Reader at = body;
            *found = valueAt(at, *path, 1);
            // Lowered even when the rest of the path was missing: its first name has been met, so
            // no later entry is searched for it.
            --wanted;
        }
        skipValue(body);
    }
    return out;
}

}  // namespace firestore
