/*
 * Checks writes and computes the document each one leaves, without touching any storage.
 * validateWrite rejects data that may not be written; applyWrite does not repeat those checks.
 * applyWrite works in two phases: it builds the plain data while collecting field transforms with
 * their full paths, then runs the transforms against that result. Nested maps are edited as copies
 * that are put back level by level.
 */
#include "platform/firestore/writes.h"

#include "platform/firestore/document.h"
#include "platform/firestore/document_limits.h"
#include "platform/firestore/paths.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace firestore {

namespace {

using Kind = FieldTransform::Kind;

// A transform taken out of the data, with the path from the document's root to its field, one name
// per level.
struct PendingTransform {
    QStringList path;
    FieldTransform transform;
};

[[noreturn]] void invalid(const QString& what) {
    throw CloudError(QStringLiteral("invalid-argument"), what);
}

bool isDelete(const Value& v) { return v.isTransform() && v.toTransform().kind == Kind::Delete; }

// Array elements are stored whole: no transform may hide inside them.
void checkArrayElement(const Value& v) {
    // This also catches deleteField(), even in a merge, because it is a transform like the others.
    if (v.isTransform()) invalid(QStringLiteral("field values such as serverTimestamp() are not allowed inside arrays"));
    if (v.isArray()) {
        for (const Value& e : v.toArray()) checkArrayElement(e);
    } else if (v.isMap()) {
        for (const auto& [k, e] : v.toMap()) checkArrayElement(e);
    }
}

// Follows maps only: from the first array downwards checkArrayElement takes over. deleteAllowed is
// passed on unchanged, so a merge may delete at any depth of its maps.
void checkValue(const Value& v, bool deleteAllowed) {
    if (isDelete(v) && !deleteAllowed) invalid(QStringLiteral("deleteField() is only allowed at the top of an update or in a merge"));
    if (v.isArray()) {
        for (const Value& e : v.toArray()) checkArrayElement(e);
    } else if (v.isMap()) {
        for (const auto& [key, e] : v.toMap()) {
            if (key.isEmpty()) invalid(QStringLiteral("a field name may not be empty"));
            checkValue(e, deleteAllowed);
        }
    }
}

// Writes v at path, with i as the current level. A missing or non-map value on the way is replaced
// by a map: setting a.b where a is 5 leaves a = {b: v}. The path must have at least one name, or
// the end test never matches.
void setAt(Map& data, const QStringList& path, qsizetype i, Value v) {
    if (i == path.size() - 1) {
        data[path[i]] = std::move(v);
        return;
    }
    const auto it = data.find(path[i]);
    Map child = (it != data.end() && it->second.isMap()) ? it->second.toMap() : Map{};
    setAt(child, path, i + 1, std::move(v));
    data[path[i]] = Value(std::move(child));
}

// Removes the field at path if it is there. A missing or non-map step on the way leaves the data
// unchanged, and a map emptied by the removal stays as an empty map.
void removeAt(Map& data, const QStringList& path, qsizetype i) {
    const auto it = data.find(path[i]);
    if (it == data.end()) return;
    if (i == path.size() - 1) {
        data.erase(it);
        return;
    }
    if (!it->second.isMap()) return;
    Map child = it->second.toMap();
    removeAt(child, path, i + 1);
    it->second = Value(std::move(child));
}

// The data without its transforms, which are collected with their full paths.
Map stripTransforms(const Map& data, const QStringList& prefix, std::vector<PendingTransform>& out) {
    Map plain;
    for (const auto& [key, v] : data) {
        QStringList path = prefix;
        path.append(key);
        if (v.isTransform()) {
            out.push_back({std::move(path), v.toTransform()});
        } else if (v.isMap()) {
            // The map is kept even when all its entries were transforms: {a: {t:
            // serverTimestamp()}} gives {a: {}} here, and a.t is filled in later.
            plain.emplace(key, stripTransforms(v.toMap(), path, out));
        } else {
            plain.emplace(key, v);
        }
    }
    return plain;
}

// A merge writes each leaf of the given maps; other entries of stored maps stay.
void mergeLeaves(Map& target, const Map& data, const QStringList& prefix, std::vector<PendingTransform>& out) {
    for (const auto& [key, v] : data) {
        QStringList path = prefix;
        path.append(key);
        if (isDelete(v)) {
            removeAt(target, path, 0);
        } else if (v.isTransform()) {
            out.push_back({std::move(path), v.toTransform()});
        } else if (v.isMap() && !v.toMap().empty()) {
            mergeLeaves(target, v.toMap(), path, out);
        } else {
            // Arrays and empty maps replace what is stored: merging {a: {}} into {a: {b: 1}}
            // empties a, while merging {a: {c: 2}} keeps b.
            setAt(target, path, 0, v);
        }
    }
}

// A missing or non-numeric field does not count as zero of some type: the result is the operand
// itself. Two integers give an integer; a double on either side gives a double.
Value incremented(const Value* current, const Value& by) {
    if (!current || !current->isNumber()) return by;
    if (current->isInteger() && by.isInteger()) {
        // The service saturates instead of wrapping around.
        int64_t sum;
        // A sum overflows only when both numbers have the same sign, so the sign of by tells which
        // limit was passed: the maximum plus 1 stays the maximum.
        if (__builtin_add_overflow(current->toInteger(), by.toInteger(), &sum)) {
            sum = by.toInteger() > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
        }
        return sum;
    }
    return current->toNumber() + by.toNumber();
}

void applyTransform(Map& data, const PendingTransform& t, Timestamp commitTime) {
    // Each case finishes reading current before it changes data, since the change may replace the
    // value it points to.
    const Value* current = findField(data, t.path);
    static const Array none;
    const Array& operands = t.transform.operands ? *t.transform.operands : none;
    switch (t.transform.kind) {
    case Kind::ServerTimestamp: setAt(data, t.path, 0, commitTime); return;
    case Kind::Increment: setAt(data, t.path, 0, incremented(current, operands.at(0))); return;
    case Kind::ArrayUnion: {
        Array result = current && current->isArray() ? current->toArray() : Array{};
        for (const Value& e : operands) {
            // The search runs over the growing result, so repeated operands are added once: [1]
            // with [2, 2] gives [1, 2].
            if (std::find(result.begin(), result.end(), e) == result.end()) result.push_back(e);
        }
        setAt(data, t.path, 0, std::move(result));
        return;
    }
    case Kind::ArrayRemove: {
        // Every copy of an operand goes: [1, 2, 1] without [1] gives [2]. A field that is missing
        // or not an array becomes an empty array.
        Array result;
        if (current && current->isArray()) {
            for (const Value& e : current->toArray()) {
                if (std::find(operands.begin(), operands.end(), e) == operands.end()) result.push_back(e);
            }
        }
        setAt(data, t.path, 0, std::move(result));
        return;
    }
    case Kind::Delete: removeAt(data, t.path, 0); return;
    }
}

}  // namespace

void validateWrite(const Write& write) {
    // The nesting first: it never recurses deeper than the limit, the checks below do.
    for (const auto& [key, v] : write.data) {
        // Dots in an update key are levels above the value: under a.b.c it already sits two maps
        // deep.
        checkNesting(v, write.kind == Write::Kind::Update ? int(key.count(u'.')) : 0);
    }
    switch (write.kind) {
    case Write::Kind::Delete: return;
    case Write::Kind::Set: checkValue(Value(write.data), false); return;
    case Write::Kind::Merge: checkValue(Value(write.data), true); return;
    case Write::Kind::Update:
        for (const auto& [key, v] : write.data) {
            paths::fieldPath(key);
            // deleteField() passes only as the value of a key itself; anywhere deeper checkValue
            // refuses it.
            if (!isDelete(v)) checkValue(v, false);
        }
        return;
    }
}

std::optional<Map> applyWrite(const Write& write, const Map* current, Timestamp commitTime) {
    std::vector<PendingTransform> transforms;
    Map result;
    switch (write.kind) {
    case Write::Kind::Delete: return std::nullopt;
    // A set starts from nothing, so its transforms do not see stored values: an increment by 1
    // over a stored 5 gives 1.
    case Write::Kind::Set: result = stripTransforms(write.data, {}, transforms); break;
    case Write::Kind::Merge:
        if (current) result = *current;
        mergeLeaves(result, write.data, {}, transforms);
        break;
    case Write::Kind::Update:
        if (!current) throw CloudError(QStringLiteral("not-found"), QStringLiteral("no document to update: %1").arg(write.path));
        result = *current;
        for (const auto& [key, v] : write.data) {
            const QStringList path = paths::fieldPath(key);
            if (isDelete(v)) {
                removeAt(result, path, 0);
            } else if (v.isTransform()) {
                transforms.push_back({path, v.toTransform()});
            } else if (v.isMap()) {
                // Unlike a merge, a map here replaces the stored one whole: key a with {c: 2} over
                // {b: 1} leaves {c: 2}, while key a.c would keep b.
                setAt(result, path, 0, stripTransforms(v.toMap(), path, transforms));
            } else {
                setAt(result, path, 0, v);
            }
        }
        break;
    }
    // Transforms run last, so that no plain field written by the same write can overwrite their
    // results.
    for (const PendingTransform& t : transforms) applyTransform(result, t, commitTime);
    return result;
}

}  // namespace firestore
