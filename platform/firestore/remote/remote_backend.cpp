/*
 * Turns document, query, count and commit operations into blocking gRPC calls and throws a
 * CloudError when one fails. The plain methods make the call on the calling thread; the Async ones
 * hand it to the call queue with a shared pointer to Rpc and a copy of the current headers, reads
 * as Read and commits as Write. Live listeners go to a ListenStream, which keeps a stream of its
 * own outside the queue.
 */
#include "platform/firestore/remote/remote_backend.h"

#include "firestore_rpc.grpc.pb.h"
#include "platform/firestore/remote/call_headers.h"
#include "platform/firestore/remote/call_queue.h"
#include "platform/firestore/remote/grpc_listen_connection.h"
#include "platform/firestore/remote/listen_stream.h"
#include "platform/firestore/remote/remote_document.h"

#include <QUrl>
#include <algorithm>
#include <grpcpp/grpcpp.h>

namespace firestore::remote {

namespace {

// The leading slashes make QUrl read the endpoint as host and port; a bare "localhost:8080" would
// be taken for a URL with the scheme localhost. host() returns "[::1]" without its brackets, hence
// the comparison with "::1".
bool isLoopback(const QString& endpoint) {
    // "host:port", "[::1]:port"
    const QUrl url(QStringLiteral("//") + endpoint);
    const QString host = url.host();
    return host == QLatin1String("localhost") || host == QLatin1String("::1") || host.startsWith(QLatin1String("127."));
}

void check(const grpc::Status& status) {
    if (!status.ok()) throw CloudError(codeName(int(status.error_code())), QString::fromStdString(status.error_message()));
}

}  // namespace

// The channel, the stub and what each call carries. The calls block until the service answers
// (at most the time-out) and may run on any thread: each gets the headers of the moment it was
// made, since the token changes on the UI thread.
struct RemoteBackend::Rpc {
    ResourceNames names;
    std::chrono::milliseconds timeout;
    CallHeaders headers;
    std::shared_ptr<grpc::Channel> channel;
    std::unique_ptr<v1::Firestore::Stub> stub;

    explicit Rpc(const RemoteOptions& o) : names(o.projectId, o.databaseId), timeout(o.callTimeout) {
        // Checked before the channel exists, because a plain-text channel would send the API key
        // and ID token unencrypted. The exception leaves RemoteBackend's constructor, so no
        // backend is created.
        if (o.plaintext && !isLoopback(o.endpoint)) {
            throw CloudError(QStringLiteral("invalid-argument"),
                             QStringLiteral("plain-text connections are only for an emulator on this machine, not %1").arg(o.endpoint));
        }
        headers.resourcePrefix = names.database();
        headers.apiKey = o.apiKey.toStdString();
        // Creating the channel does not connect yet; an unreachable endpoint shows up as the
        // failed status of a later call.
        channel = grpc::CreateChannel(o.endpoint.toStdString(),
                                      o.plaintext ? grpc::InsecureChannelCredentials() : grpc::SslCredentials({}));
        stub = v1::Firestore::NewStub(channel);
    }

    // A ClientContext serves one call only, so each method makes its own. The deadline is a point
    // in time that covers the whole call, including all reads of a streamed answer.
    void prepare(grpc::ClientContext& context, const CallHeaders& sent) const {
        context.set_deadline(std::chrono::system_clock::now() + timeout);
        sent.applyTo(context);
    }

    // The documents at paths, read inside transaction when one is given (nullptr: missing).
    std::map<QString, DocumentPtr> batchGet(const CallHeaders& sent, const std::vector<QString>& paths,
                                            const std::string& transaction = {}) const {
        v1::BatchGetDocumentsRequest request;
        request.set_database(names.database());
        for (const QString& p : paths) request.add_documents(names.documentName(p));
        if (!transaction.empty()) request.set_transaction(transaction);
        grpc::ClientContext context;
        prepare(context, sent);
        const auto reader = stub->BatchGetDocuments(&context, request);
        std::map<QString, DocumentPtr> out;
        v1::BatchGetDocumentsResponse response;
        // Answers may arrive in another order than asked, hence the map. A response with neither a
        // document nor a missing name is skipped.
        while (reader->Read(&response)) {
            if (response.has_found()) {
                DocumentPtr doc = decodeDocument(response.found(), names);
                out[doc->path] = std::move(doc);
            } else if (response.result_case() == v1::BatchGetDocumentsResponse::kMissing) {
                out[names.pathOf(response.missing())] = nullptr;
            }
        }
        // Read returns false both at the end and on a failure; only Finish tells them apart. On a
        // failure the exception discards the partial result.
        check(reader->Finish());
        return out;
    }

    void commitWrites(const CallHeaders& sent, const std::vector<Write>& writes, const std::string& transaction = {}) const {
        v1::CommitRequest request;
        request.set_database(names.database());
        for (const Write& w : writes) *request.add_writes() = encodeWrite(w, names);
        if (!transaction.empty()) request.set_transaction(transaction);
        grpc::ClientContext context;
        prepare(context, sent);
        v1::CommitResponse response;
        check(stub->Commit(&context, request, &response));
    }

    std::string beginTransaction(const CallHeaders& sent) const {
        v1::BeginTransactionRequest request;
        request.set_database(names.database());
        // Read-write mode, because the transaction ends in a commit that carries writes.
        request.mutable_options()->mutable_read_write();
        grpc::ClientContext context;
        prepare(context, sent);
        v1::BeginTransactionResponse response;
        check(stub->BeginTransaction(&context, request, &response));
        return response.transaction();
    }

    // Best effort: a transaction left open expires on the service by itself.
    void rollback(const CallHeaders& sent, const std::string& transaction) const {
        v1::RollbackRequest request;
        request.set_database(names.database());
        request.set_transaction(transaction);
        grpc::ClientContext context;
        prepare(context, sent);
        google::protobuf::Empty response;
        // The status is not checked, so a failed rollback cannot replace the error that commit()
        // rethrows.
        stub->Rollback(&context, request, &response);
    }

    DocumentPtr lookup(const CallHeaders& sent, const QString& path) const { return batchGet(sent, {path})[path]; }

    std::vector<DocumentPtr> lookupAll(const CallHeaders& sent, const std::vector<QString>& paths) const {
        std::vector<QString> unique = paths;  // the service refuses a name asked twice
        std::sort(unique.begin(), unique.end());
        unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
        std::map<QString, DocumentPtr> found = batchGet(sent, unique);
        std::vector<DocumentPtr> out;
        out.reserve(paths.size());
        // Back in the caller's order, duplicates included: for b, a, b the service is asked for a
        // and b, and the result is b, a, b, with null where a document is missing.
        for (const QString& p : paths) out.push_back(found[p]);
        return out;
    }

    std::vector<DocumentPtr> runQuery(const CallHeaders& sent, const QuerySpec& spec) const {
        v1::RunQueryRequest request;
        request.set_parent(names.queryParent(spec.collectionPath));
        *request.mutable_structured_query() = encodeQuery(spec, names);
        grpc::ClientContext context;
        prepare(context, sent);
        const auto reader = stub->RunQuery(&context, request);
        std::vector<DocumentPtr> out;
        v1::RunQueryResponse response;
        while (reader->Read(&response)) {
            // Documents are kept in the order the service sends them. A response may carry no
            // document, only a read time for example, and then adds nothing.
            if (response.has_document()) out.push_back(decodeDocument(response.document(), names));
        }
        check(reader->Finish());
        return out;
    }

    int64_t runCount(const CallHeaders& sent, const QuerySpec& spec) const {
        v1::RunAggregationQueryRequest request;
        request.set_parent(names.queryParent(spec.collectionPath));
        auto* aggregation = request.mutable_structured_aggregation_query();
        *aggregation->mutable_structured_query() = encodeQuery(spec, names);
        auto* count = aggregation->add_aggregations();
        count->mutable_count();
        // The service returns the number under this alias, so the lookup below must use the same
        // name.
        count->set_alias("count");
        grpc::ClientContext context;
        prepare(context, sent);
        const auto reader = stub->RunAggregationQuery(&context, request);
        int64_t n = 0;
        v1::RunAggregationQueryResponse response;
        while (reader->Read(&response)) {
            const auto& fields = response.result().aggregate_fields();
            if (const auto it = fields.find("count"); it != fields.end()) n = it->second.integer_value();
        }
        check(reader->Finish());
        return n;
    }

    void commit(const CallHeaders& sent, const std::vector<Write>& writes, const std::vector<ReadVersion>& reads) const {
        // The size check and validateWrite come before the first request, so a commit they refuse
        // has not reached the service.
        if (writes.size() > kMaxWritesPerCommit) {
            throw CloudError(QStringLiteral("invalid-argument"),
                             QStringLiteral("a commit may hold at most %1 writes, not %2").arg(kMaxWritesPerCommit).arg(writes.size()));
        }
        for (const Write& w : writes) validateWrite(w);
        // With no reads to verify one request is enough; otherwise beginning, reading again and
        // committing take three.
        if (reads.empty()) {
            commitWrites(sent, writes);
            return;
        }
        // The documents read are read again inside a transaction of the service, which holds them
        // until the commit: unchanged now means unchanged when the writes land.
        const std::string transaction = beginTransaction(sent);
        try {
            std::vector<QString> paths;
            for (const ReadVersion& r : reads) paths.push_back(r.path);
            const auto now = batchGet(sent, paths, transaction);
            for (const ReadVersion& r : reads) {
                const auto it = now.find(r.path);
                // A path absent from the answer counts as missing, so a document that was missing
                // when read and still is passes, while a differing version aborts the commit.
                if (versionOf(it == now.end() ? nullptr : it->second) != versionOf(r.seen)) {
                    throw CloudError(QStringLiteral("aborted"), QStringLiteral("%1 changed after it was read").arg(r.path));
                }
            }
        } catch (const CloudError&) {
            // Ends the transaction now instead of leaving the documents held until it expires; the
            // caller still gets the original error.
            rollback(sent, transaction);
            throw;
        }
        commitWrites(sent, writes, transaction);
    }
};

RemoteBackend::RemoteBackend(const RemoteOptions& options)
    : m_rpc(std::make_shared<Rpc>(options)), m_calls(std::make_shared<CallQueue>()) {
    // The connector keeps a raw pointer, which stays valid because the destructor drops m_listen
    // first. It reads the headers each time it runs, so a reconnect after an expired token carries
    // the latest one set.
    Rpc* rpc = m_rpc.get();
    m_listen = std::make_shared<ListenStream>(rpc->names, [rpc](ListenConnection::Handlers handlers) -> std::unique_ptr<ListenConnection> {
        return std::make_unique<GrpcListenConnection>(*rpc->stub, rpc->headers, std::move(handlers));
    });
}

// Only the Listen stream uses the given connector; the other operations still go through Rpc. The
// initializer of m_listen reads m_rpc, so m_rpc must be declared before it in the class.
RemoteBackend::RemoteBackend(const RemoteOptions& options, ListenConnector connector)
    : m_rpc(std::make_shared<Rpc>(options)),
      m_listen(std::make_shared<ListenStream>(m_rpc->names, std::move(connector))),
      m_calls(std::make_shared<CallQueue>()) {}

RemoteBackend::~RemoteBackend() {
    m_listen.reset();  // closes the stream before the stub it reads from goes
}

// Affects calls made from now on: queued calls carry their own copy of the headers, and an open
// Listen stream keeps the token it was opened with. Call it on the UI thread, since headers has no
// lock. An empty token leaves out the authorization header.
void RemoteBackend::setIdToken(const QString& token) { m_rpc->headers.idToken = token.toStdString(); }

// The plain methods block the calling thread until the service answers and bypass the queue, so
// they may overtake a commitAsync that is still waiting there.
DocumentPtr RemoteBackend::lookup(const QString& path) { return m_rpc->lookup(m_rpc->headers, path); }

std::vector<DocumentPtr> RemoteBackend::lookupAll(const std::vector<QString>& paths) { return m_rpc->lookupAll(m_rpc->headers, paths); }

std::vector<DocumentPtr> RemoteBackend::runQuery(const QuerySpec& spec) { return m_rpc->runQuery(m_rpc->headers, spec); }

int64_t RemoteBackend::runCount(const QuerySpec& spec) { return m_rpc->runCount(m_rpc->headers, spec); }

void RemoteBackend::commit(const std::vector<Write>& writes, const std::vector<ReadVersion>& reads) {
    m_rpc->commit(m_rpc->headers, writes, reads);
}

namespace {

constexpr auto kRead = CallQueue::Kind::Read;

// The documents of each part, one part after the other.
QCoro::Task<std::vector<DocumentPtr>> joined(std::vector<QCoro::Task<std::vector<DocumentPtr>>> parts) {
    std::vector<DocumentPtr> out;
    // The parts were queued before this loop, so awaiting them in turn settles only the order of
    // the result while they still run side by side. A failed part throws here when its turn comes.
    for (auto& part : parts) {
        const std::vector<DocumentPtr> docs = co_await std::move(part);
        out.insert(out.end(), docs.begin(), docs.end());
    }
    co_return out;
}

}  // namespace

// Each call holds the stub and the queue, so that it completes even when the backend goes first.
QCoro::Task<DocumentPtr> RemoteBackend::lookupAsync(QString path) {
    // The headers are copied here, on the UI thread, and the worker reads only the copy, so a
    // later setIdToken cannot race with it.
    return onQueue<DocumentPtr>(m_calls, kRead, [rpc = m_rpc, sent = m_rpc->headers, path] { return rpc->lookup(sent, path); });
}

QCoro::Task<std::vector<DocumentPtr>> RemoteBackend::lookupAllAsync(const std::vector<QString>& paths) {
    // Parts of a bounded size, read side by side.
    std::vector<QCoro::Task<std::vector<DocumentPtr>>> parts;
    // If the bound were 100, 250 paths would give parts of 100, 100 and 50. No paths give no
    // parts, and the result is empty without a call. This method is no coroutine, so the paths
    // reference is last used before it returns, and each part owns its strings.
    for (size_t first = 0; first < paths.size(); first += kMaxDocumentsPerRead) {
        std::vector<QString> part(paths.begin() + qsizetype(first), paths.begin() + qsizetype(std::min(paths.size(), first + kMaxDocumentsPerRead)));
        parts.push_back(onQueue<std::vector<DocumentPtr>>(
            m_calls, kRead, [rpc = m_rpc, sent = m_rpc->headers, part = std::move(part)] { return rpc->lookupAll(sent, part); }));
    }
    return joined(std::move(parts));
}

QCoro::Task<std::vector<DocumentPtr>> RemoteBackend::runQueryAsync(QuerySpec spec) {
    return onQueue<std::vector<DocumentPtr>>(m_calls, kRead, [rpc = m_rpc, sent = m_rpc->headers, spec] { return rpc->runQuery(sent, spec); });
}

QCoro::Task<int64_t> RemoteBackend::runCountAsync(QuerySpec spec) {
    return onQueue<int64_t>(m_calls, kRead, [rpc = m_rpc, sent = m_rpc->headers, spec] { return rpc->runCount(sent, spec); });
}

QCoro::Task<> RemoteBackend::commitAsync(std::vector<Write> writes, std::vector<ReadVersion> reads) {
    // Queued as a Write before the first suspension, so commits land in call order. The lambda
    // returns a bool because OnQueue stores a value, which void cannot provide; the value itself
    // is dropped.
    QCoro::Task<bool> committing = onQueue<bool>(m_calls, CallQueue::Kind::Write, [rpc = m_rpc, sent = m_rpc->headers, writes = std::move(writes), reads = std::move(reads)] {
        rpc->commit(sent, writes, reads);
        return true;
    });
    co_await std::move(committing);
}

Backend::Stop RemoteBackend::listenDocument(const QString& path, std::function<void(const DocumentPtr&)> onResult,
                                            std::function<void(const async::CloudError&)> onError) {
    // The returned Stop may outlive the backend; it then finds no stream and does nothing.
    return m_listen->listenDocument(path, std::move(onResult), std::move(onError));
}

Backend::Stop RemoteBackend::listenQuery(const QuerySpec& spec, std::function<void(const QueryResult&)> onResult,
                                         std::function<void(const async::CloudError&)> onError) {
    return m_listen->listenQuery(spec, std::move(onResult), std::move(onError));
}

}  // namespace firestore::remote
