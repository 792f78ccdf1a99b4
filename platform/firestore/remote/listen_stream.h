#pragma once

#include "platform/firestore/backend.h"
#include "platform/firestore/live_result.h"
#include "platform/firestore/remote/listen_connection.h"
#include "platform/firestore/remote/wire_codec.h"

#include <QObject>
#include <map>

namespace firestore::remote {

// Every live document and query of one client over a single Listen stream. Each subscription
// is a target of the stream, added when it starts and removed when it stops. A target's result
// is assembled from the stream's document changes, kept in the query's order (LiveResult), and
// delivered with its changes only at a consistent point (after the target is current), and only
// when it changed. A dropped stream is opened again
// after an exponential back-off, each target resuming from its last resume token; a target
// the service refuses fails with the service's error code.
class ListenStream : public std::enable_shared_from_this<ListenStream> {
public:
    ListenStream(ResourceNames names, ListenConnector connector);
    ~ListenStream();

    Backend::Stop listenDocument(const QString& path, std::function<void(const DocumentPtr&)> onResult,
                                 std::function<void(const async::CloudError&)> onError);
    Backend::Stop listenQuery(const QuerySpec& spec, std::function<void(const QueryResult&)> onResult,
                              std::function<void(const async::CloudError&)> onError);

    size_t targetCount() const { return m_targets.size(); }
    bool connected() const { return m_connection != nullptr; }

    // The first delay before opening a dropped stream again; it doubles with each failed
    // attempt up to kMaxBackoff and starts over once the stream delivers again.
    static constexpr std::chrono::milliseconds kFirstBackoff{1000};
    static constexpr std::chrono::milliseconds kMaxBackoff{60000};

private:
    struct Target;

    Backend::Stop add(std::shared_ptr<Target> target);
    void stop(const std::shared_ptr<Target>& target);
    void connect();
    void watch(Target& target);
    void onResponse(const v1::ListenResponse& response);
    void onClosed(const async::CloudError& error);
    std::vector<std::shared_ptr<Target>> targetsOf(const google::protobuf::RepeatedField<int32_t>& ids) const;
    void relisten(std::shared_ptr<Target> target);  // by value: it leaves the map it may come from
    void fail(const std::shared_ptr<Target>& target, const async::CloudError& error);
    void raiseSnapshots();

    ResourceNames m_names;
    ListenConnector m_connector;
    std::unique_ptr<ListenConnection> m_connection;
    std::map<int32_t, std::shared_ptr<Target>> m_targets;  // by target id
    int32_t m_nextTargetId = 1;
    int m_failedAttempts = 0;
    bool m_reconnectDue = false;
    QObject m_timers;  // the back-off timer dies with the stream
};

}  // namespace firestore::remote
