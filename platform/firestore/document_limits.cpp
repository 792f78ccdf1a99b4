/*
 * Measures a document in the service's storage units and refuses one that is too large or too
 * deeply nested. checkDocumentLimits() tests nesting before size, so that the recursion of
 * valueSize() is bounded by the time it runs. The sizes have to stay equal to those checkValue()
 * counts from stored bytes.
 */
#include "platform/firestore/document_limits.h"

namespace firestore {

namespace {

[[noreturn]] void refuse(const QString& what) { throw CloudError(QStringLiteral("invalid-argument"), what); }

size_t textSize(const QString& s) { return size_t(s.toUtf8().size()) + 1; }

}  // namespace

size_t documentNameSize(const QString& path) {
    size_t n = 16;
    // Lengths are in UTF-8 bytes: "users/ab" gives 16 + 6 + 3 = 25.
    for (QStringView segment : QStringView(path).split(u'/')) n += size_t(segment.toUtf8().size()) + 1;
    return n;
}

size_t valueSize(const Value& v) {
    switch (v.type()) {
    case ValueType::Null:
    case ValueType::Boolean: return 1;
    case ValueType::Integer:
    case ValueType::Double:
    case ValueType::Timestamp: return 8;
    case ValueType::String: return textSize(v.toString());
    case ValueType::Bytes: return size_t(v.toBytes().size());
    case ValueType::Reference: return documentNameSize(v.toReference().path);
    case ValueType::GeoPoint: return 16;
    case ValueType::Array: {
        size_t n = 0;
        // An array adds nothing of its own, so an empty one counts 0.
        for (const Value& e : v.toArray()) n += valueSize(e);
        return n;
    }
    case ValueType::Map: {
        size_t n = 0;
        for (const auto& [key, e] : v.toMap()) n += textSize(key) + valueSize(e);
        return n;
    }
    case ValueType::Transform: return 0;
    }
    return 0;
}

size_t documentSize(const QString& path, const Map& data) {
    size_t n = documentNameSize(path) + 32;
    for (const auto& [key, v] : data) n += textSize(key) + valueSize(v);
    return n;
}

void checkNesting(const Value& v, int depth) {
    if (!v.isArray() && !v.isMap()) return;
    // Twenty levels pass and the twenty-first throws. depth is a copy, so neighbouring containers
    // do not add up.
    if (++depth > kMaxNestingDepth) {
        refuse(QStringLiteral("maps and arrays may be nested at most %1 levels deep").arg(kMaxNestingDepth));
    }
    if (v.isArray()) {
        for (const Value& e : v.toArray()) checkNesting(e, depth);
    } else {
        for (const auto& [key, e] : v.toMap()) checkNesting(e, depth);
    }
}

void checkDocumentLimits(const QString& path, const Map& data) {
    // Each field starts again at depth 0; the document's own map is not a level.
    for (const auto& [key, v] : data) checkNesting(v);
    const size_t size = documentSize(path, data);
    if (size > kMaxDocumentBytes) {
        refuse(QStringLiteral("%1 would take %2 bytes; a document may take at most %3").arg(path).arg(size).arg(kMaxDocumentBytes));
    }
}

}  // namespace firestore
