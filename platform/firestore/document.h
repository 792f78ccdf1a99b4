#pragma once

#include "platform/firestore/document_codec.h"
#include "platform/firestore/value.h"

#include <QStringList>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace firestore {

// One stored document. Immutable once stored: every write makes a new one, so snapshots share
// documents instead of copying them, and a transaction can tell a changed document by identity.
//
// A document loaded from the embedded store keeps its stored form and decodes it on first use
// (from any thread), so that opening a large store reads each document's bytes once and decodes
// only what queries touch.
class Document {
public:
    Document(QString path, QString id, Map data)
        : path(std::move(path)), id(std::move(id)), m_data(std::move(data)), m_decoded(true) {}
    // A document in the binary stored form, which checkStoredDocument() accepted.
    Document(QString path, QString id, std::string stored)
        : path(std::move(path)), id(std::move(id)), m_stored(std::move(stored)) {}
    virtual ~Document() = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    const QString path;
    const QString id;  // the last segment of path

    const Map& data() const;
    // The stored form in the binary encoding; empty for a document built from its values.
    std::string_view stored() const { return m_stored; }
    // The values at two field paths (nullopt for an empty path, or when a step is missing or not
    // a map); a document still in its stored form is not decoded for them. The stored paths are
    // the same, spelled for storedFields().
    std::pair<std::optional<Value>, std::optional<Value>> fields(const QStringList& first, const StoredFieldPath& storedFirst,
                                                                 const QStringList& second, const StoredFieldPath& storedSecond) const;

private:
    mutable std::once_flag m_decodeOnce;
    mutable Map m_data;
    mutable std::atomic<bool> m_decoded{false};
    const std::string m_stored;  // empty for a document built from its values
};
using DocumentPtr = std::shared_ptr<const Document>;

// The value at a field path inside data, or nullptr when any step is missing or not a map.
const Value* findField(const Map& data, const QStringList& fieldPath);

}  // namespace firestore
