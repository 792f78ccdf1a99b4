#pragma once

#include "firestore_rpc.grpc.pb.h"
#include "platform/firestore/remote/call_headers.h"
#include "platform/firestore/remote/listen_connection.h"

#include <mutex>
#include <thread>

namespace firestore::remote {

// The Listen stream over gRPC. A worker thread blocks in the stream's reads and hands every
// response to the UI thread; requests are written from the UI thread.
class GrpcListenConnection final : public ListenConnection {
public:
    GrpcListenConnection(google::firestore::v1::Firestore::Stub& stub, const CallHeaders& headers, Handlers handlers);
    ~GrpcListenConnection() override;

    void send(const google::firestore::v1::ListenRequest& request) override;

private:
    void readAll(Handlers handlers);

    grpc::ClientContext m_context;
    std::unique_ptr<grpc::ClientReaderWriter<google::firestore::v1::ListenRequest, google::firestore::v1::ListenResponse>> m_stream;
    std::mutex m_writing;  // a write never overlaps the stream's end
    bool m_finished = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);  // read and written on the UI thread only
    std::thread m_reader;
};

}  // namespace firestore::remote
