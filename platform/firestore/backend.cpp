/*
 * Supplies the default calls for a backend that answers at once. Each task form wraps its plain
 * virtual call in detail::later, so a backend that overrides only the plain call changes both.
 */
#include "platform/firestore/backend.h"

#include "platform/firestore/next_turn.h"

namespace firestore {

QCoro::Task<DocumentPtr> Backend::lookupAsync(QString path) {
    return detail::later<DocumentPtr>([this, path] { return lookup(path); });
}

std::vector<DocumentPtr> Backend::lookupAll(const std::vector<QString>& paths) {
    std::vector<DocumentPtr> out;
    out.reserve(paths.size());
    // A missing document keeps its place as nullptr, so result i always belongs to path i.
    for (const QString& path : paths) out.push_back(lookup(path));
    return out;
}

QCoro::Task<std::vector<DocumentPtr>> Backend::lookupAllAsync(const std::vector<QString>& paths) {
    return detail::later<std::vector<DocumentPtr>>([this, &paths] { return lookupAll(paths); });  // run at once
}

QCoro::Task<std::vector<DocumentPtr>> Backend::runQueryAsync(QuerySpec spec) {
    return detail::later<std::vector<DocumentPtr>>([this, spec] { return runQuery(spec); });
}

QCoro::Task<int64_t> Backend::runCountAsync(QuerySpec spec) {
    return detail::later<int64_t>([this, spec] { return runCount(spec); });
}

QCoro::Task<> Backend::commitAsync(std::vector<Write> writes, std::vector<ReadVersion> reads) {
    // The lists are moved into the function because the parameters end when this call returns,
    // before the caller resumes.
    return detail::later([this, writes = std::move(writes), reads = std::move(reads)] { commit(writes, reads); });
}

}  // namespace firestore
