/*
 * Decodes a received document message into a RemoteDocument and reads back its update time, which
 * serves as its version.
 */
#include "platform/firestore/remote/remote_document.h"

namespace firestore::remote {

DocumentPtr decodeDocument(const v1::Document& doc, const ResourceNames& names) {
    Map data;
    for (const auto& [key, v] : doc.fields()) data.emplace(QString::fromStdString(key), decodeValue(v, names));
    return std::make_shared<RemoteDocument>(names.pathOf(doc.name()), std::move(data), decodeTimestamp(doc.update_time()));
}

std::optional<Timestamp> versionOf(const DocumentPtr& doc) {
    if (!doc) return std::nullopt;
    // The cast is unchecked, so doc has to be a RemoteDocument.
    return static_cast<const RemoteDocument&>(*doc).updateTime;
}

}  // namespace firestore::remote
