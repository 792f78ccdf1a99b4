/*
 * Carries one Listen stream on two threads that share a mutex, a condition variable and the
 * request queue. The writer opens the stream and drains the queue; the reader waits for the
 * opening, posts each response to the UI thread, and at the end collects the final status and
 * posts the close. Destruction cancels the call, which unblocks both threads, and then joins them.
 */
#include "platform/firestore/remote/grpc_listen_connection.h"

#include "platform/async/post.h"
#include "platform/firestore/remote/wire_codec.h"

namespace firestore::remote {

// The context takes the headers once, here, so a token changed later reaches only a later
// connection. The stub must outlive this object, since the writer thread uses it by reference.
GrpcListenConnection::GrpcListenConnection(v1::Firestore::Stub& stub, const CallHeaders& headers, Handlers handlers) {
    headers.applyTo(m_context);
    m_writer = std::thread([this, &stub] { writeAll(stub); });
    m_reader = std::thread([this, handlers = std::move(handlers)]() mutable { readAll(std::move(handlers)); });
}

GrpcListenConnection::~GrpcListenConnection() {
    *m_alive = false;
    m_context.TryCancel();
    {
        const std::lock_guard lock(m_mutex);
        m_finished = true;
    }
    m_wake.notify_all();
    m_writer.join();
    m_reader.join();
}

void GrpcListenConnection::send(const v1::ListenRequest& request) {
    {
        const std::lock_guard lock(m_mutex);
        if (m_finished) return;  // the end of the stream is reported by the reader
        m_queue.push_back(request);
    }
    m_wake.notify_all();
}

void GrpcListenConnection::writeAll(v1::Firestore::Stub& stub) {
    // Opening can block, so it happens before the lock is taken: send() needs the same mutex on
    // the UI thread.
    auto stream = stub.Listen(&m_context);
    std::unique_lock lock(m_mutex);
    m_stream = std::move(stream);
    m_open = true;
    m_wake.notify_all();
    for (;;) {
        m_wake.wait(lock, [this] { return m_finished || !m_queue.empty(); });
        if (m_finished) return;
        const v1::ListenRequest request = std::move(m_queue.front());
        m_queue.pop_front();
        m_writing = true;
        lock.unlock();
        const bool written = m_stream->Write(request);
        lock.lock();
        m_writing = false;
        m_wake.notify_all();
        if (!written) return;  // the stream broke: the reader sees its end
    }
}

void GrpcListenConnection::readAll(Handlers handlers) {
    {
        std::unique_lock lock(m_mutex);
        m_wake.wait(lock, [this] { return m_open; });
    }
    for (;;) {
        auto response = std::make_shared<v1::ListenResponse>();
        if (!m_stream->Read(response.get())) break;
        // The task owns copies of the handler and the response, so both stay valid even if the
        // handler destroys this connection while it runs.
        async::post([alive = m_alive, onResponse = handlers.onResponse, response] {
            if (*alive) onResponse(*response);
        });
    }
    grpc::Status status;
    {
        // Finish may not overlap a write.
        std::unique_lock lock(m_mutex);
        // Set before the wait, so the writer starts no further request once its current write
        // ends.
        m_finished = true;
        m_wake.notify_all();
        m_wake.wait(lock, [this] { return !m_writing; });
        status = m_stream->Finish();
    }
    // A stream that ends without an error still ended: the listener reconnects as after a drop.
    const async::CloudError error(status.ok() ? QStringLiteral("unavailable") : codeName(int(status.error_code())),
                                  status.ok() ? QStringLiteral("the listen stream ended") : QString::fromStdString(status.error_message()));
    async::post([alive = m_alive, onClosed = std::move(handlers.onClosed), error] {
        if (*alive) onClosed(error);
    });
}

}  // namespace firestore::remote
