#include "platform/firestore/remote/grpc_listen_connection.h"

#include "platform/async/post.h"
#include "platform/firestore/remote/wire_codec.h"

namespace firestore::remote {

GrpcListenConnection::GrpcListenConnection(v1::Firestore::Stub& stub, const CallHeaders& headers, Handlers handlers) {
    headers.applyTo(m_context);
    m_stream = stub.Listen(&m_context);
    m_reader = std::thread([this, handlers = std::move(handlers)]() mutable { readAll(std::move(handlers)); });
}

GrpcListenConnection::~GrpcListenConnection() {
    *m_alive = false;
    m_context.TryCancel();
    m_reader.join();
}

void GrpcListenConnection::send(const v1::ListenRequest& request) {
    const std::lock_guard lock(m_writing);
    // A failed write shows up as the end of the stream, which the reader reports.
    if (!m_finished) m_stream->Write(request);
}

void GrpcListenConnection::readAll(Handlers handlers) {
    for (;;) {
        auto response = std::make_shared<v1::ListenResponse>();
        if (!m_stream->Read(response.get())) break;
        async::post([alive = m_alive, onResponse = handlers.onResponse, response] {
            if (*alive) onResponse(*response);
        });
    }
    grpc::Status status;
    {
        const std::lock_guard lock(m_writing);
        m_finished = true;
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
