#pragma once

#include "platform/firestore/value.h"

#include <cstddef>

namespace firestore {

// The cloud database's own limits on one document, which the embedded store keeps too: a
// document the service would refuse is refused when written and counted as damaged when read.
inline constexpr size_t kMaxDocumentBytes = 1'048'576;
// Maps and arrays nested inside each other; {a: {b: {}}} is two levels deep.
inline constexpr int kMaxNestingDepth = 20;

// The storage sizes the service counts: a document's name, its fields' names and values, and 32
// bytes of its own.
size_t documentNameSize(const QString& path);
size_t valueSize(const Value& v);
size_t documentSize(const QString& path, const Map& data);

// Throws CloudError "invalid-argument" when the value nests maps and arrays deeper than the limit.
// Stops as soon as it is too deep, so that it never recurses further than the limit.
void checkNesting(const Value& v, int depth = 0);
// Throws CloudError "invalid-argument" for a document beyond either limit.
void checkDocumentLimits(const QString& path, const Map& data);

}  // namespace firestore
