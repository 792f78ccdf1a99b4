#pragma once

#include "platform/firestore/value.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace firestore {

// Documents on disk: tagged JSON, so that every value comes back with its exact type. Plain JSON
// holds null, booleans, integers, finite doubles, strings and arrays; every other value is an
// object with one tag key: {"m": map}, {"t": [seconds, nanos]}, {"b": base64}, {"r": path},
// {"g": [latitude, longitude]}, {"d": "NaN" | "Infinity" | "-Infinity"}.
std::string encodeDocument(const Map& data);

// Reads documents back. Field names and many texts repeat from one document to the next, so
// the decoder shares one copy of each between the documents it reads. Throws CloudError
// "data-loss" for a malformed document.
class DocumentDecoder {
public:
    Map decode(std::string_view encoded);

private:
    std::unordered_map<std::string, QString> m_names;
    std::unordered_map<std::string, QString> m_texts;
};

}  // namespace firestore
