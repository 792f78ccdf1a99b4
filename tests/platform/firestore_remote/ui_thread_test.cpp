// The cloud client waits on the network off the UI thread: while a call is under way the UI
// thread keeps serving events. A service of our own holds each call until the UI thread has
// run a zero timer, and answers anyway after a while, so that a client that blocks the UI
// thread fails the test instead of hanging it.
#include "backends.h"
#include "firestore_rpc.grpc.pb.h"

#include <QTimer>
#include <future>
#include <grpcpp/grpcpp.h>

namespace firestore::remote::testing {
namespace {

namespace v1 = google::firestore::v1;

class HeldService final : public v1::Firestore::Service {
public:
    void release() { m_release.set_value(); }
    // Whether the call was released before the service gave up waiting.
    bool releasedInTime() const { return m_releasedInTime; }

    grpc::Status BatchGetDocuments(grpc::ServerContext*, const v1::BatchGetDocumentsRequest* request,
                                   grpc::ServerWriter<v1::BatchGetDocumentsResponse>* writer) override {
        hold();
        for (const std::string& name : request->documents()) {
            v1::BatchGetDocumentsResponse response;
            response.set_missing(name);
            writer->Write(response);
        }
        return grpc::Status::OK;
    }
    grpc::Status RunQuery(grpc::ServerContext*, const v1::RunQueryRequest*, grpc::ServerWriter<v1::RunQueryResponse>*) override {
        hold();
        return grpc::Status::OK;
    }
    grpc::Status RunAggregationQuery(grpc::ServerContext*, const v1::RunAggregationQueryRequest*,
                                     grpc::ServerWriter<v1::RunAggregationQueryResponse>* writer) override {
        hold();
        v1::RunAggregationQueryResponse response;
        (*response.mutable_result()->mutable_aggregate_fields())["count"].set_integer_value(7);
        writer->Write(response);
        return grpc::Status::OK;
    }
    grpc::Status Commit(grpc::ServerContext*, const v1::CommitRequest*, v1::CommitResponse*) override {
        hold();
        return grpc::Status::OK;
    }

private:
    void hold() {
        m_releasedInTime = m_release.get_future().wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    }

    std::promise<void> m_release;
    std::atomic<bool> m_releasedInTime = false;
};

struct HeldCallCase {
    const char* name;
    std::function<void(Firestore&)> run;  // runs the call and checks its result
};

TEST(RemoteUiThreadTest, EventsAreServedWhileACallIsUnderWay) {
    const HeldCallCase cases[] = {
        {"DocumentRead", [](Firestore& db) { EXPECT_FALSE(runTask(db.doc("salons/s1").get()).exists()); }},
        {"Query", [](Firestore& db) { EXPECT_TRUE(runTask(db.collection("salons").get()).empty()); }},
        {"Count", [](Firestore& db) { EXPECT_EQ(runTask(db.collection("salons").count()), 7); }},
        {"Commit", [](Firestore& db) { runTask(db.doc("salons/s1").set({{"name", "Iris"}})); }},
    };
    for (const HeldCallCase& c : cases) {
        SCOPED_TRACE(c.name);
        HeldService service;
        int port = 0;
        grpc::ServerBuilder builder;
        builder.AddListeningPort("127.0.0.1:0", grpc::InsecureServerCredentials(), &port);
        builder.RegisterService(&service);
        const std::unique_ptr<grpc::Server> server = builder.BuildAndStart();
        ASSERT_NE(port, 0);
        RemoteOptions options;
        options.projectId = QStringLiteral("held");
        options.endpoint = QStringLiteral("127.0.0.1:%1").arg(port);
        options.plaintext = true;
        Firestore db(std::make_shared<RemoteBackend>(options));

        QTimer::singleShot(0, [&service] { service.release(); });
        c.run(db);
        EXPECT_TRUE(service.releasedInTime()) << "the zero timer did not run before the call completed";
        server->Shutdown();
    }
}

}  // namespace
}  // namespace firestore::remote::testing
