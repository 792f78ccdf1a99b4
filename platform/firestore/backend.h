#pragma once

#include "platform/async/cloud_error.h"
#include "platform/firestore/document.h"
#include "platform/firestore/query_result.h"
#include "platform/firestore/query_spec.h"
#include "platform/firestore/writes.h"

#include <functional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace firestore {

// The seam behind the client: where documents live. Every call runs on the UI thread. The
// plain calls finish before they return; the client uses their task forms, which a backend that
// waits on the network overrides. Failures are thrown as CloudError.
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
    // The documents at paths, in their order (nullptr where missing): one call for them all.
    virtual std::vector<DocumentPtr> lookupAll(const std::vector<QString>& paths);
    virtual std::vector<DocumentPtr> runQuery(const QuerySpec& spec) = 0;
    virtual int64_t runCount(const QuerySpec& spec) = 0;

    // Applies every write or none. Fails "aborted" when a document of reads changed meanwhile,
    // "invalid-argument" for more than kMaxWritesPerCommit writes or invalid data, "not-found"
    // for an update of a missing document.
    virtual void commit(const std::vector<Write>& writes, const std::vector<ReadVersion>& reads = {}) = 0;

    // The calls above as tasks, which resume their caller on a later turn of the event loop
    // (never inside its call). By default the call runs at once, so that writes apply in the
    // order they were made, and its result or failure is handed over on the next turn. A backend
    // that waits on the network runs its calls elsewhere, in the order they were made, so that
    // the UI thread keeps serving events meanwhile.
    virtual QCoro::Task<DocumentPtr> lookupAsync(QString path);
    // Reads paths before it returns (a caller keeps thousands of them without a copy).
    virtual QCoro::Task<std::vector<DocumentPtr>> lookupAllAsync(const std::vector<QString>& paths);
    virtual QCoro::Task<std::vector<DocumentPtr>> runQueryAsync(QuerySpec spec);
    virtual QCoro::Task<int64_t> runCountAsync(QuerySpec spec);
    virtual QCoro::Task<> commitAsync(std::vector<Write> writes, std::vector<ReadVersion> reads = {});

    // Live results, delivered from the event loop (never inside the caller's or a writer's call)
    // and only when they changed; a query's with its changes since the delivery before. The
    // returned action stops delivery at once.
    virtual Stop listenDocument(const QString& path, std::function<void(const DocumentPtr&)> onResult,
                                std::function<void(const async::CloudError&)> onError) = 0;
    virtual Stop listenQuery(const QuerySpec& spec, std::function<void(const QueryResult&)> onResult,
                             std::function<void(const async::CloudError&)> onError) = 0;
};

}  // namespace firestore
