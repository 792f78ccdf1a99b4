#pragma once

#include "platform/firestore/document.h"
#include "platform/firestore/remote/wire_codec.h"

#include <optional>

namespace firestore::remote {

// A document as the service sent it, with the version that a transaction checks before it
// commits. Every document this backend hands out is one of these.
struct RemoteDocument : Document {
    RemoteDocument(QString path, Map data, Timestamp updateTime)
        : Document(path, path.mid(path.lastIndexOf(u'/') + 1), std::move(data)), updateTime(updateTime) {}
    const Timestamp updateTime;
};

DocumentPtr decodeDocument(const v1::Document& doc, const ResourceNames& names);
// The version of a document from decodeDocument; nullopt for a missing one (nullptr).
std::optional<Timestamp> versionOf(const DocumentPtr& doc);

}  // namespace firestore::remote
