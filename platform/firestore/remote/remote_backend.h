#pragma once

#include "platform/firestore/backend.h"
#include "platform/firestore/remote/listen_connection.h"

#include <QString>
#include <chrono>
#include <memory>

namespace google::firestore::v1 {
class Firestore;
}

namespace firestore::remote {

class CallQueue;
class ListenStream;

// Where the cloud database is and how to reach it, from the program's settings.
struct RemoteOptions {
    QString projectId;
    QString databaseId = QStringLiteral("(default)");
    QString endpoint = QStringLiteral("firestore.googleapis.com:443");  // host:port
    // Plain text instead of TLS: only for an emulator on this machine. A host that is not a
    // loopback address is refused, so that no token ever travels unencrypted.
    bool plaintext = false;
    QString apiKey;
    std::chrono::milliseconds callTimeout{30000};
};

// The backend that keeps documents in the cloud database, over its RPC protocol. The client's
// calls run on worker threads and resume their caller on the UI thread, which keeps serving
// events meanwhile (each call bounded by callTimeout; the plain calls of the Backend seam block
// instead). Reads run side by side; writes run one at a time, in the order they were made, each
// after every call made before it (CallQueue). Many documents are read in one call for each
// kMaxDocumentsPerRead. Live results arrive over one Listen stream read on a worker thread and
// are delivered on the UI thread. Transactions check the version of every document they read
// inside a transaction of the service and fail "aborted" when one changed, so that the client's
// retry runs them again.
class RemoteBackend final : public Backend {
public:
    // Throws CloudError "invalid-argument" for plain text to a host that is not loopback.
    explicit RemoteBackend(const RemoteOptions& options);
    // The same, with the Listen stream opened by connector instead of gRPC (tests).
    RemoteBackend(const RemoteOptions& options, ListenConnector connector);
    ~RemoteBackend() override;

    // The signed-in user's ID token, sent from the next call on ("" : none).
    void setIdToken(const QString& token);

    // Documents read by one call of lookupAllAsync(); more are read in several calls at once.
    static constexpr size_t kMaxDocumentsPerRead = 1000;

    DocumentPtr lookup(const QString& path) override;
    std::vector<DocumentPtr> lookupAll(const std::vector<QString>& paths) override;
    std::vector<DocumentPtr> runQuery(const QuerySpec& spec) override;
    int64_t runCount(const QuerySpec& spec) override;
    void commit(const std::vector<Write>& writes, const std::vector<ReadVersion>& reads = {}) override;
    QCoro::Task<DocumentPtr> lookupAsync(QString path) override;
    QCoro::Task<std::vector<DocumentPtr>> lookupAllAsync(const std::vector<QString>& paths) override;
    QCoro::Task<std::vector<DocumentPtr>> runQueryAsync(QuerySpec spec) override;
    QCoro::Task<int64_t> runCountAsync(QuerySpec spec) override;
    QCoro::Task<> commitAsync(std::vector<Write> writes, std::vector<ReadVersion> reads = {}) override;
    Stop listenDocument(const QString& path, std::function<void(const DocumentPtr&)> onResult,
                        std::function<void(const async::CloudError&)> onError) override;
    Stop listenQuery(const QuerySpec& spec, std::function<void(const QueryResult&)> onResult,
                     std::function<void(const async::CloudError&)> onError) override;

private:
    struct Rpc;
    std::shared_ptr<Rpc> m_rpc;
    std::shared_ptr<ListenStream> m_listen;
    std::shared_ptr<CallQueue> m_calls;
};

}  // namespace firestore::remote
