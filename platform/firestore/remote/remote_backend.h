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

// The backend that keeps documents in the cloud database, over its RPC protocol. Reads,
// counts and commits are calls that finish before they return, as the Backend seam asks (each
// bounded by callTimeout); live results arrive over one Listen stream read on a worker thread
// and are delivered on the UI thread. Transactions check the version of every document they
// read inside a transaction of the service and fail "aborted" when one changed, so that the
// client's retry runs them again.
class RemoteBackend final : public Backend {
public:
    // Throws CloudError "invalid-argument" for plain text to a host that is not loopback.
    explicit RemoteBackend(const RemoteOptions& options);
    // The same, with the Listen stream opened by connector instead of gRPC (tests).
    RemoteBackend(const RemoteOptions& options, ListenConnector connector);
    ~RemoteBackend() override;

    // The signed-in user's ID token, sent from the next call on ("" : none).
    void setIdToken(const QString& token);

    DocumentPtr lookup(const QString& path) override;
    std::vector<DocumentPtr> runQuery(const QuerySpec& spec) override;
    int64_t runCount(const QuerySpec& spec) override;
    void commit(const std::vector<Write>& writes, const std::vector<ReadVersion>& reads = {}) override;
    Stop listenDocument(const QString& path, std::function<void(const DocumentPtr&)> onResult,
                        std::function<void(const async::CloudError&)> onError) override;
    Stop listenQuery(const QuerySpec& spec, std::function<void(const std::vector<DocumentPtr>&)> onResult,
                     std::function<void(const async::CloudError&)> onError) override;

private:
    struct Rpc;
    std::unique_ptr<Rpc> m_rpc;
    std::shared_ptr<ListenStream> m_listen;
};

}  // namespace firestore::remote
