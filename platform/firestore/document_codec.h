#pragma once

#include "platform/firestore/value.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace firestore {

// Documents on disk, in a compact binary form that keeps every value's exact type. It starts
// with a version byte (never "{", which starts the tagged JSON form of older stores) and holds
// one map. A value is a tag byte and its body: integers and timestamps as variable-length
// numbers, doubles as their 8 bytes, texts with their length, and maps and arrays with the length
// of their body in bytes, so that a reader can step over them without reading them.
std::string encodeDocument(const Map& data);

// Whether stored is in the tagged JSON form of older stores (legacy_document_codec.h).
bool isLegacyEncoding(std::string_view stored);

// Checks a stored document without building its values: well formed and within the cloud
// database's limits (document_limits.h). Throws CloudError "data-loss" with what is wrong.
void checkStoredDocument(std::string_view path, std::string_view stored);  // path in UTF-8

// The values of a stored document in the binary form. Throws CloudError "data-loss" when it is
// malformed; checkStoredDocument() first also enforces the limits.
Map decodeDocument(std::string_view stored);

// A document's top-level field in the stored form: its name as stored (UTF-8, a view into the stored
// bytes) and its value decoded. Readers that look up a few keys of many documents compare names
// without making a text of each.
struct StoredField {
    std::string_view name;
    bool asciiName = true;
    Value value;

    bool named(QStringView key) const {
        // UTF-8 takes as many bytes as UTF-16 takes units for ASCII alone, and more for anything else.
        if (!asciiName) return namedOutsideAscii(key);
        if (name.size() != size_t(key.size())) return false;
        for (size_t i = 0; i < name.size(); ++i) {
            if (key[qsizetype(i)].unicode() != uint8_t(name[i])) return false;
        }
        return true;
    }

private:
    bool namedOutsideAscii(QStringView key) const;
};
// The top-level fields in their stored order, without the map's tree. The names view stored.
using FieldList = std::vector<StoredField>;
// The same values as decodeDocument(), failing the same way.
FieldList decodeFieldList(std::string_view stored);

// A field path spelled as the stored form spells names (UTF-8), for storedField().
using StoredFieldPath = std::vector<std::string>;
StoredFieldPath storedFieldPath(const QStringList& fieldPath);

// Two fields of a document in the binary form, read in one pass without decoding the rest; nullopt
// for an empty path, or when a step of the path is missing or not a map. The document must have
// passed checkStoredDocument().
std::pair<std::optional<Value>, std::optional<Value>> storedFields(std::string_view stored, const StoredFieldPath& first,
                                                                   const StoredFieldPath& second);

}  // namespace firestore
