// The Listen stream's paths that the emulator never takes (removals of single documents,
// resets, dropped streams, resume tokens, refused targets), driven through a fake connection.
#include "platform/async/fake_clock.h"
#include "platform/firestore/remote/listen_stream.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace firestore::remote::testing {
namespace {

using testing_support::drainEvents;

// The service's side of the stream: what the client sent, and responses pushed by the test.
struct FakeService {
    // Stands for the network end of the stream: it records requests instead of sending them, and
    // responses get back in through its handlers. The destructor clears service.open, so a null
    // open tells the tests that the stream has let its connection go.
    struct Connection final : ListenConnection {
        Connection(FakeService& s, Handlers h) : service(s), handlers(std::move(h)) {}
        ~Connection() override { service.open = nullptr; }
        void send(const v1::ListenRequest& request) override { service.sent.push_back(request); }
        FakeService& service;
        Handlers handlers;
    };

    // Each call makes a new connection: connections counts them and open follows the newest. The
    // lambda captures this, so the FakeService must outlive the stream that uses it.
    ListenConnector connector() {
        return [this](ListenConnection::Handlers h) -> std::unique_ptr<ListenConnection> {
            ++connections;
            auto c = std::make_unique<Connection>(*this, std::move(h));
            open = c.get();
            return c;
        };
    }

    // push() and drop() go through open without a check, so they may be called only while the
    // stream holds a connection.
    void push(const v1::ListenResponse& r) const { open->handlers.onResponse(r); }
    void drop(const QString& code) const { open->handlers.onClosed(CloudError(code, QStringLiteral("dropped"))); }

    std::vector<v1::ListenRequest> sent;
    Connection* open = nullptr;
    int connections = 0;
};

const ResourceNames kNames(QStringLiteral("p"));

v1::ListenResponse targetChange(v1::TargetChange::TargetChangeType type, std::vector<int32_t> ids, std::string token = {}) {
    v1::ListenResponse r;
    auto* c = r.mutable_target_change();
    c->set_target_change_type(type);
    for (const int32_t id : ids) c->add_target_ids(id);
    c->set_resume_token(token);
    return r;
}

// The consistent point after which results are delivered.
v1::ListenResponse consistent() {
    // With no target ids the change concerns the whole stream, and the read time is what marks it
    // as a consistent point rather than a plain NO_CHANGE.
    v1::ListenResponse r = targetChange(v1::TargetChange::NO_CHANGE, {});
    r.mutable_target_change()->mutable_read_time()->set_seconds(1);
    return r;
}

// ids are the targets that the document now matches; with an empty list the caller can add removed
// targets instead, as the RemovedByChange step does.
v1::ListenResponse changed(const QString& path, const Map& data, std::vector<int32_t> ids) {
    v1::ListenResponse r;
    auto* doc = r.mutable_document_change()->mutable_document();
    doc->set_name(kNames.documentName(path));
    for (const auto& [k, v] : data) (*doc->mutable_fields())[k.toStdString()] = encodeValue(v, kNames);
    for (const int32_t id : ids) r.mutable_document_change()->add_target_ids(id);
    return r;
}

// A delete says that the document no longer exists, a remove that it no longer belongs to the
// target; both name the target that loses it.
v1::ListenResponse removed(const QString& path, int32_t id, bool asDelete) {
    v1::ListenResponse r;
    if (asDelete) {
        r.mutable_document_delete()->set_document(kNames.documentName(path));
        r.mutable_document_delete()->add_removed_target_ids(id);
    } else {
        r.mutable_document_remove()->set_document(kNames.documentName(path));
        r.mutable_document_remove()->add_removed_target_ids(id);
    }
    return r;
}

QStringList pathsOf(const std::vector<DocumentPtr>& docs) {
    QStringList out;
    for (const auto& d : docs) out << d->path;
    return out;
}

class ListenStreamTest : public ::testing::Test {
protected:
    // Listening connects and sends its add_target at once, without a turn of the event loop, so
    // the id that the stream chose can be read from the first request. The tests address their
    // responses to that id.
    void SetUp() override {
        stop = stream->listenQuery(
            QuerySpec{"appointments", {{"salonId", {"salonId"}, Op::Equal, "s1"}}, {}, {}},
            [this](const QueryResult& r) { results.push_back(pathsOf(*r.docs)); },
            [this](const CloudError& e) { errors << e.code(); });
        ASSERT_EQ(service.sent.size(), 1u);
        target = service.sent.back().add_target().target_id();
    }
    // The target becomes current with docs.
    void current(const std::vector<QString>& paths, std::string token = "t1") {
        for (const QString& p : paths) service.push(changed(p, {{"salonId", "s1"}}, {target}));
        service.push(targetChange(v1::TargetChange::CURRENT, {target}, std::move(token)));
        service.push(consistent());
    }

    // The order matters: members are destroyed from last to first, so the stream goes before the
    // service, whose open field ~Connection() writes, and before the clock.
    async::FakeClock clock;
    async::ScopedClock scoped{clock};
    FakeService service;
    std::shared_ptr<ListenStream> stream = std::make_shared<ListenStream>(kNames, service.connector());
    Backend::Stop stop;
    int32_t target = 0;
    std::vector<QStringList> results;
    QStringList errors;
};

TEST_F(ListenStreamTest, DeliversOnlyAtConsistentPoints) {
    service.push(changed("appointments/a1", {{"salonId", "s1"}}, {target}));
    service.push(targetChange(v1::TargetChange::CURRENT, {target}));
    EXPECT_TRUE(results.empty()) << "current, but the stream has not reached a consistent point";
    service.push(consistent());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results.back(), QStringList{"appointments/a1"});
    service.push(consistent());
    EXPECT_EQ(results.size(), 1u) << "an unchanged result is not delivered again";
}

// Each step starts from the list that the previous one left, and each expected list differs from
// the one before it, so a step that delivers nothing fails too: a1 a2 a3 becomes a2 a3, then a3,
// then nothing, then a5.
TEST_F(ListenStreamTest, IncrementalRemovesAndReset) {
    current({"appointments/a1", "appointments/a2", "appointments/a3"});
    struct Step {
        const char* name;
        std::vector<v1::ListenResponse> responses;
        QStringList expected;
    };
    // ResetThenResent sends a4 first so that the RESET has something to discard; a5, sent after
    // it, is all that may remain.
    const std::vector<Step> steps = {
        {"Deleted", {removed("appointments/a1", target, true)}, {"appointments/a2", "appointments/a3"}},
        {"LeftTheQuery", {removed("appointments/a2", target, false)}, {"appointments/a3"}},
        {"RemovedByChange",
         {[&] {
             // The document still exists but its salonId no longer fits, so the change names the
             // target as removed and lists no matching one.
             auto r = changed("appointments/a3", {{"salonId", "s2"}}, {});
             r.mutable_document_change()->add_removed_target_ids(target);
             return r;
         }()},
         {}},
        {"ResetThenResent",
         {changed("appointments/a4", {{"salonId", "s1"}}, {target}), targetChange(v1::TargetChange::RESET, {target}),
          changed("appointments/a5", {{"salonId", "s1"}}, {target})},
         {"appointments/a5"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        for (const auto& r : step.responses) service.push(r);
        service.push(consistent());
        EXPECT_EQ(results.back(), step.expected);
    }
}

TEST_F(ListenStreamTest, ReconnectsWithBackOffAndResumes) {
    current({"appointments/a1"}, "token-1");
    const size_t sentBefore = service.sent.size();
    // The wait doubles with each drop because nothing is delivered in between.
    const std::chrono::milliseconds expectedDelays[] = {std::chrono::milliseconds(1000), std::chrono::milliseconds(2000),
                                                       std::chrono::milliseconds(4000)};
    for (const auto delay : expectedDelays) {
        service.drop("unavailable");
        ASSERT_EQ(service.open, nullptr);
        // Stopping 1 ms short and then adding it pins the delay from both sides: after the second
        // drop nothing may happen at 1999 ms, and the connection must be there at 2000 ms.
        clock.advance(delay - std::chrono::milliseconds(1));
        drainEvents();
        EXPECT_EQ(service.open, nullptr) << "reconnected before " << delay.count() << " ms";
        clock.advance(std::chrono::milliseconds(1));
        drainEvents();
        ASSERT_NE(service.open, nullptr) << "not reconnected after " << delay.count() << " ms";
    }
    // One request for each reconnection: the target is asked for again under its old id, with the
    // last token received.
    ASSERT_EQ(service.sent.size(), sentBefore + 3);
    const v1::Target& again = service.sent.back().add_target();
    EXPECT_EQ(again.target_id(), target);
    EXPECT_EQ(again.resume_token(), "token-1");
    EXPECT_TRUE(errors.isEmpty());

    // Resumed: only the difference arrives, and the kept documents still count.
    service.push(changed("appointments/a2", {{"salonId", "s1"}}, {target}));
    service.push(targetChange(v1::TargetChange::CURRENT, {target}, "token-2"));
    service.push(consistent());
    EXPECT_EQ(results.back(), (QStringList{"appointments/a1", "appointments/a2"}));

    // A delivering stream starts the back-off over.
    service.drop("unavailable");
    // The wait before this one was 4000 ms, so a reconnection after only 1000 ms shows that the
    // delivery has reset the delay.
    clock.advance(std::chrono::milliseconds(1000));
    drainEvents();
    EXPECT_NE(service.open, nullptr);
    EXPECT_EQ(service.sent.back().add_target().resume_token(), "token-2");
}

TEST_F(ListenStreamTest, RefusedStreamAndTargetFailWithTheServiceCode) {
    current({"appointments/a1"});
    v1::ListenResponse refusal = targetChange(v1::TargetChange::REMOVE, {target});
    refusal.mutable_target_change()->mutable_cause()->set_code(7);  // PERMISSION_DENIED
    // The REMOVE carries a cause, which makes it a refusal of this one target: its listener gets
    // the code and the stream forgets the target.
    service.push(refusal);
    EXPECT_EQ(errors, QStringList{"permission-denied"});
    EXPECT_EQ(stream->targetCount(), 0u);

    // A second listener, then a stream refused for good: no reconnection, the error reaches it.
    QStringList docErrors;
    const auto stopDoc = stream->listenDocument(
        "users/u1", [](const DocumentPtr&) {}, [&](const CloudError& e) { docErrors << e.code(); });
    service.drop("invalid-argument");
    // Two minutes are far beyond the waits of a few seconds that follow the first drops, so a
    // reconnection still pending would show here.
    clock.advance(std::chrono::milliseconds(120000));
    drainEvents();
    EXPECT_EQ(docErrors, QStringList{"invalid-argument"});
    EXPECT_EQ(service.open, nullptr);
}

TEST_F(ListenStreamTest, ExistenceFilterMismatchStartsTheTargetOver) {
    current({"appointments/a1", "appointments/a2"});
    v1::ListenResponse filter;
    filter.mutable_filter()->set_target_id(target);
    // Two documents are kept, so a count of 2 agrees with them; the count of 1 below means that
    // the kept list holds one too many.
    filter.mutable_filter()->set_count(2);
    service.push(filter);
    const size_t sent = service.sent.size();
    filter.mutable_filter()->set_count(1);  // one removal never reached us
    service.push(filter);
    ASSERT_EQ(service.sent.size(), sent + 2);
    // The old target is dropped and one with a new id is added. Having no resume token, it asks
    // for the whole result again, not for a difference from the list that proved wrong.
    EXPECT_EQ(service.sent[sent].remove_target(), target);
    const v1::Target& fresh = service.sent[sent + 1].add_target();
    EXPECT_NE(fresh.target_id(), target);
    EXPECT_TRUE(fresh.resume_token().empty());
    service.push(changed("appointments/a2", {{"salonId", "s1"}}, {fresh.target_id()}));
    service.push(targetChange(v1::TargetChange::CURRENT, {fresh.target_id()}));
    service.push(consistent());
    EXPECT_EQ(results.back(), QStringList{"appointments/a2"});
}

TEST_F(ListenStreamTest, TargetsComeAndGoOnOneStream) {
    QStringList docs;
    auto stopDoc = stream->listenDocument(
        "users/u1", [&](const DocumentPtr& d) { docs << (d ? d->path : QStringLiteral("missing")); }, {});
    EXPECT_EQ(service.connections, 1);
    const int32_t docTarget = service.sent.back().add_target().target_id();
    EXPECT_EQ(service.sent.back().add_target().documents().documents(0), kNames.documentName("users/u1"));
    // CURRENT with no document before it means that users/u1 does not exist, which reaches the
    // listener as a null pointer.
    service.push(targetChange(v1::TargetChange::CURRENT, {docTarget}));
    service.push(consistent());
    EXPECT_EQ(docs, QStringList{"missing"});

    stop();
    EXPECT_EQ(service.sent.back().remove_target(), target);
    EXPECT_NE(service.open, nullptr);
    stopDoc();
    EXPECT_EQ(service.open, nullptr) << "no stream is kept open without a target";
    stream.reset();
    stopDoc();  // stopping after the stream is gone is harmless
}

}  // namespace
}  // namespace firestore::remote::testing
