#include "platform/firestore/remote/remote_document.h"

#include "platform/firestore/paths.h"

namespace firestore::remote {

DocumentPtr decodeDocument(const v1::Document& doc, const ResourceNames& names) {
    auto out = std::make_shared<RemoteDocument>();
    out->path = names.pathOf(doc.name());
    out->id = paths::lastSegment(out->path);
    for (const auto& [key, v] : doc.fields()) out->data.emplace(QString::fromStdString(key), decodeValue(v, names));
    out->updateTime = decodeTimestamp(doc.update_time());
    return out;
}

std::optional<Timestamp> versionOf(const DocumentPtr& doc) {
    if (!doc) return std::nullopt;
    return static_cast<const RemoteDocument&>(*doc).updateTime;
}

}  // namespace firestore::remote
