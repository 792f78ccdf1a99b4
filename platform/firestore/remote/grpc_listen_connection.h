#pragma once

#include "firestore_rpc.grpc.pb.h"
#include "platform/firestore/remote/call_headers.h"
#include "platform/firestore/remote/listen_connection.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace firestore::remote {

// The Listen stream over gRPC. Opening the stream and writing to it may wait for the network,
// so neither happens on the UI thread: a writer thread opens the stream and sends the queued
// requests, a reader thread blocks in the stream's reads and hands every response to the UI
// thread.
class GrpcListenConnection final : public ListenConnection {
public:
    GrpcListenConnection(google::firestore::v1::Firestore::Stub& stub, const CallHeaders& headers, Handlers handlers);
    ~GrpcListenConnection() override;

    void send(const google::firestore::v1::ListenRequest& request) override;

private:
    void writeAll(google::firestore::v1::Firestore::Stub& stub);
    void readAll(Handlers handlers);

    grpc::ClientContext m_context;
    std::unique_ptr<grpc::ClientReaderWriter<google::firestore::v1::ListenRequest, google::firestore::v1::ListenResponse>> m_stream;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<google::firestore::v1::ListenRequest> m_queue;
    bool m_open = false;      // the writer opened the stream
    bool m_writing = false;   // a write is under way outside the lock
    bool m_finished = false;  // the reader saw the end: nothing more is written

    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);  // read and written on the UI thread only
    std::thread m_writer;
    std::thread m_reader;
};

}  // namespace firestore::remote
