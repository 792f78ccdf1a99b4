#pragma once

#include "platform/firestore/value.h"

#include <string_view>

namespace firestore {

// Documents as stores written before the binary form held them: tagged JSON. Plain JSON holds
// null, booleans, integers, finite doubles, strings and arrays; every other value is an object
// with one tag key: {"m": map}, {"t": [seconds, nanos]}, {"b": base64}, {"r": path},
// {"g": [latitude, longitude]}, {"d": "NaN" | "Infinity" | "-Infinity"}. Such stores are read
// and rewritten once in the binary form when they are opened.
//
// Decodes in one pass, in time linear in the input. Throws CloudError "data-loss" for a
// malformed document or one beyond the cloud database's limits (document_limits.h).
Map decodeLegacyDocument(const QString& path, std::string_view encoded);

}  // namespace firestore
