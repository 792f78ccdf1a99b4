#pragma once

#include "platform/async/cloud_error.h"
#include "platform/firestore/document.h"
#include "platform/firestore/query_spec.h"
#include "platform/firestore/writes.h"

#include <functional>
#include <vector>

namespace firestore {

// The seam behind the client: where documents live. Every call runs on the UI thread and
// finishes before it returns; the client turns the results into tasks and streams. Failures are
// thrown as CloudError.
class Backend {
public:
    // Most writes one commit may hold, as the cloud service allows.
    static constexpr size_t kMaxWritesPerCommit = 500;

    // A document a transaction read, as it was read (nullptr: missing).
    struct ReadVersion {
        QString path;
        DocumentPtr seen;
    };
    using Stop = std::function<void()>;

    virtual ~Backend() = default;

    virtual DocumentPtr lookup(const QString& path) = 0;  // nullptr when missing
    virtual std::vector<DocumentPtr> runQuery(const QuerySpec& spec) = 0;
    virtual int64_t runCount(const QuerySpec& spec) = 0;

    // Applies every write or none. Fails "aborted" when a document of reads changed meanwhile,
    // "invalid-argument" for more than kMaxWritesPerCommit writes or invalid data, "not-found"
    // for an update of a missing document.
    virtual void commit(const std::vector<Write>& writes, const std::vector<ReadVersion>& reads = {}) = 0;

    // Live results, delivered from the event loop (never inside the caller's or a writer's call)
    // and only when they changed. The returned action stops delivery at once.
    virtual Stop listenDocument(const QString& path, std::function<void(const DocumentPtr&)> onResult,
                                std::function<void(const async::CloudError&)> onError) = 0;
    virtual Stop listenQuery(const QuerySpec& spec,
                             std::function<void(const std::vector<DocumentPtr>&)> onResult,
                             std::function<void(const async::CloudError&)> onError) = 0;
};

}  // namespace firestore
