#pragma once

#include "firestore_rpc.pb.h"
#include "platform/async/cloud_error.h"

#include <functional>
#include <memory>

namespace firestore::remote {

// One open Listen stream of the service. The handlers run on the UI thread, from its event
// loop; after onClosed nothing more arrives, and a fresh connection must be opened.
class ListenConnection {
public:
    struct Handlers {
        std::function<void(const google::firestore::v1::ListenResponse&)> onResponse;
        std::function<void(const async::CloudError&)> onClosed;
    };

    virtual ~ListenConnection() = default;  // ends the stream; no handler runs afterwards
    virtual void send(const google::firestore::v1::ListenRequest& request) = 0;
};

// Opens a connection (the gRPC stream, or a test's fake).
using ListenConnector = std::function<std::unique_ptr<ListenConnection>(ListenConnection::Handlers)>;

}  // namespace firestore::remote
