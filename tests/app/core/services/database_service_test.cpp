/*
 * Runs DatabaseService against the embedded document store and checks what it returns, what it
 * stores and how often it reads each path. Tests write documents directly, call the service, then
 * compare results, saved maps and read counts. The caches of contacts and client phones are shared
 * by all service objects, so the fixture empties them around each test. Live lists are followed by
 * a probe that waits for a given number of results, which is why writes and waits alternate in a
 * fixed order.
 */
#include "app/core/services/database_service.h"

#include "database_test_support.h"

#include <QStringList>
#include <cstdlib>
#include <ctime>

using firestore::Array;
using firestore::Map;
using firestore::Value;
using namespace testing_support;

namespace {

// The caches outlive a service object, so they are emptied both before and after a test. Contacts
// or phones left by another test would otherwise turn an expected read into a cache hit and spoil
// the read counts.
class DatabaseServiceTest : public DatabaseFixture {
protected:
    void SetUp() override { DatabaseService::clearUserCache(); }
    void TearDown() override { DatabaseService::clearUserCache(); }

    // Writes an upcoming appointment of salon s1 on 7 March 2026 at 10:00 UTC with an empty client
    // id. The keys in extra replace these defaults or add to them. No contact is written, so a
    // test that needs one calls putContact as well.
    void putAppointment(const QString& id, Map extra) {
        Map data{{"salonId", "s1"},
                 {"clientId", ""},
                 {"serviceName", "Coupe"},
                 {"status", "upcoming"},
                 {"dateTime", utc(2026, 3, 7, 10)},
                 {"createdAt", utc(2026, 3, 1)}};
        for (auto& [k, v] : extra) data[k] = v;
        put("appointments/" + id, data);
    }
    // Contact details live in a separate document below the appointment, at a fixed path. The
    // tests count reads on this same path.
    void putContact(const QString& appointmentId, Map contact) {
        put("appointments/" + appointmentId + "/private/contact", contact);
    }
    static QStringList ids(const QList<AppointmentModel>& list) {
        QStringList out;
        for (const auto& a : list) out << a.id();
        return out;
    }

    DatabaseService m_service;
};

// --- Enrichment and the contact cache ---

class EnrichmentTest : public DatabaseServiceTest {
protected:
    // Covers 1 March up to 1 April 2026 in UTC. Every call makes a new stream of the same query,
    // which the tests use to see what a second list takes from the cache.
    async::Stream<QList<AppointmentModel>> march() {
        return m_service.streamSalonAppointmentsForRange(
            "s1", QDateTime(QDate(2026, 3, 1), QTime(0, 0), Qt::UTC),
            QDateTime(QDate(2026, 4, 1), QTime(0, 0), Qt::UTC));
    }
    // Returns a reference into the given list, so the list must outlive its use. A missing id
    // throws and ends the test at once, instead of letting the checks run on some other
    // appointment.
    static const AppointmentModel& byId(const QList<AppointmentModel>& list, const QString& id) {
        for (const auto& a : list)
            if (a.id() == id) return a;
        throw std::runtime_error("no appointment " + id.toStdString());
    }
};

// Four kinds of booking in one list: a1 and a2 belong to the same client but have different
// contacts, w1 is a walk-in, and p1 has its name on the public document. The test then follows
// read counts through status changes and new bookings.
TEST_F(EnrichmentTest, ContactsAreReadOncePerAppointmentThroughChanges) {
    putAppointment("a1", {{"clientId", "u1"}, {"dateTime", utc(2026, 3, 7, 9)}});
    putContact("a1", {{"clientName", "Alice"}, {"clientPhone", "+212600"}, {"managementToken", "t1"}});
    putAppointment("a2", {{"clientId", "u1"}, {"dateTime", utc(2026, 3, 9, 9)}});
    putContact("a2", {{"clientName", "Alicia"}, {"clientPhone", "+212611"}});
    putAppointment("w1", {{"clientId", "walk-in"}, {"dateTime", utc(2026, 3, 8, 9)}});
    putContact("w1", {{"clientName", "Walk"}, {"clientPhone", "+212622"}, {"managementToken", "tw"}});
    putAppointment("p1", {{"clientId", "u2"}, {"clientName", "Public"}, {"dateTime", utc(2026, 3, 8, 12)}});
    putContact("p1", {{"clientName", "Hidden"}});
    // The counts start from zero here, so the figures checked below belong to the stream and what
    // follows it.
    backend().resetReadCounts();

    StreamProbe probe(march());
    probe.waitFor(1);
    const auto first = probe.value();
    // By time: a2 on 9 March, p1 on 8 March at 12:00, w1 the same day at 9:00, a1 on 7 March.
    EXPECT_EQ(ids(first), QStringList({"a2", "p1", "w1", "a1"})) << "latest first";
    // Read together, each shows its own contact.
    EXPECT_EQ(byId(first, "a1").clientName(), QString("Alice"));
    EXPECT_EQ(byId(first, "a1").managementToken(), QString("t1"));
    EXPECT_EQ(byId(first, "a2").clientName(), QString("Alicia"));
    EXPECT_EQ(byId(first, "w1").clientName(), QString("Walk"));
    EXPECT_EQ(byId(first, "w1").managementToken(), QString("tw"));
    EXPECT_EQ(byId(first, "p1").clientName(), QString("Public"));
    EXPECT_EQ(reads("appointments/p1/private/contact"), 0) << "a public name needs no read";

    EXPECT_EQ(reads("appointments/a1/private/contact"), 1);
    EXPECT_EQ(reads("appointments/w1/private/contact"), 1);

    // Status changes read nothing: each appointment keeps the contact read for it, walk-ins too.
    runTask(m_service.updateAppointmentStatus("a1", "completed"));
    runTask(m_service.updateAppointmentStatus("w1", "cancelled"));
    // The value taken after this wait must already show both updates.
    probe.waitFor(2);
    const auto changed = probe.value();
    EXPECT_EQ(byId(changed, "a1").status(), QString("completed"));
    EXPECT_EQ(byId(changed, "a1").clientName(), QString("Alice"));
    EXPECT_EQ(byId(changed, "a1").managementToken(), QString("t1"));
    EXPECT_EQ(byId(changed, "w1").status(), QString("cancelled"));
    EXPECT_EQ(byId(changed, "w1").managementToken(), QString("tw"));
    EXPECT_EQ(byId(changed, "a2").clientName(), QString("Alicia"));
    // An appointment without a contact reads only its own again when it changes.
    putAppointment("x", {{"dateTime", utc(2026, 3, 20)}});
    probe.waitFor(3);
    runTask(m_service.updateAppointmentStatus("x", "completed"));
    probe.waitFor(4);
    for (const QString id : {"a1", "a2", "w1"}) EXPECT_EQ(reads("appointments/" + id + "/private/contact"), 1) << id.toStdString();
    // One read when x appeared and one when its status changed. With an empty client id and no
    // contact document there was nothing to keep from the first read.
    EXPECT_EQ(reads("appointments/x/private/contact"), 2);

    // A new booking of a client already read shows that client's name and phone without a read,
    // never another booking's token; a new walk-in reads its own contact.
    putAppointment("a3", {{"clientId", "u1"}, {"dateTime", utc(2026, 3, 10, 9)}});
    // The name is a marker: if this contact were read after all, the list would show "Never read"
    // and the token t3.
    putContact("a3", {{"clientName", "Never read"}, {"managementToken", "t3"}});
    AppointmentModel::Fields walkIn;
    walkIn.id = "w2";
    walkIn.salonId = "s1";
    walkIn.clientId = "walk-in";
    walkIn.clientName = "Walk 2";
    walkIn.dateTime = QDateTime(QDate(2026, 3, 11), QTime(9, 0), Qt::UTC);
    walkIn.createdAt = QDateTime(QDate(2026, 3, 1), QTime(0, 0), Qt::UTC);
    runTask(m_service.createAppointment(AppointmentModel(walkIn)));  // with its contact, together
    // Result five is for a3 and result six for w2, counting on from the four before.
    probe.waitFor(6);
    const auto later = probe.value();
    EXPECT_EQ(reads("appointments/a3/private/contact"), 0);
    // Both names were read for u1, from a1 and a2. Either may be the one kept for the client, so
    // the test accepts both.
    EXPECT_TRUE(byId(later, "a3").clientName() == QString("Alice") || byId(later, "a3").clientName() == QString("Alicia"));
    // A management token belongs to one booking. Handing over the cached client's token would tie
    // a3 to a1 or a2.
    EXPECT_EQ(byId(later, "a3").managementToken(), std::nullopt);
    EXPECT_EQ(byId(later, "w2").clientName(), QString("Walk 2"));
    // All walk-ins carry the same client id, so a contact kept by client would show the name
    // "Walk" here. w2 has to read its own.
    EXPECT_EQ(reads("appointments/w2/private/contact"), 1);
    EXPECT_EQ(ids(later), QStringList({"x", "w2", "a3", "a2", "p1", "w1", "a1"}));
}

TEST_F(EnrichmentTest, SignOutEmptiesTheContactCache) {
    putAppointment("a1", {{"clientId", "u1"}});
    putContact("a1", {{"clientName", "Alice"}, {"clientPhone", "+212600"}});
    {
        // The first stream ends with this inner block, so no live list is left when the cache is
        // emptied.
        StreamProbe probe(march());
        probe.waitFor(1);
        EXPECT_EQ(probe.value().front().clientName(), QString("Alice"));
    }
    // The next account must not see the details read under the first one.
    DatabaseService::clearUserCache();
    // The new contact has no phone. A phone in the second list could therefore only come from what
    // was read before the sign-out.
    putContact("a1", {{"clientName", "Alice B."}});
    backend().resetReadCounts();
    StreamProbe probe(march());
    probe.waitFor(1);
    EXPECT_EQ(reads("appointments/a1/private/contact"), 1);
    EXPECT_EQ(probe.value().front().clientName(), QString("Alice B."));
    EXPECT_EQ(probe.value().front().clientPhone(), std::nullopt);
}

// A list built wholly from known contacts must still stay subscribed: the status change made after
// its first result has to arrive as a second one, with the name still joined.
TEST_F(EnrichmentTest, ASecondListOfTheSameQueryFollowsItsChanges) {
    putAppointment("a1", {{"clientId", "u1"}, {"dateTime", utc(2026, 3, 7, 9)}});
    putContact("a1", {{"clientName", "Alice"}});
    putAppointment("w1", {{"clientId", "walk-in"}, {"dateTime", utc(2026, 3, 8, 9)}});
    putContact("w1", {{"clientName", "Walk"}});
    {
        StreamProbe first(march());
        first.waitFor(1);
    }
    // Every contact is known now: the second list is made without a read.
    StreamProbe second(march());
    second.waitFor(1);
    runTask(m_service.updateAppointmentStatus("a1", "completed"));
    second.waitFor(2);
    EXPECT_EQ(byId(second.value(), "a1").status(), QString("completed"));
    EXPECT_EQ(byId(second.value(), "a1").clientName(), QString("Alice"));
}

// A contact without name and phone is still an answer for the client. It is kept as "no name, no
// phone", so the client's next booking a2 reads nothing, even though its own contact does hold a
// name.
TEST_F(EnrichmentTest, AnEmptyContactIsCachedAsAnEmptyPair) {
    putAppointment("a1", {{"clientId", "u1"}, {"dateTime", utc(2026, 3, 7, 9)}});
    putContact("a1", {{"managementToken", "t1"}});
    StreamProbe probe(march());
    probe.waitFor(1);
    putAppointment("a2", {{"clientId", "u1"}, {"dateTime", utc(2026, 3, 8, 9)}});
    putContact("a2", {{"clientName", "Never read"}});
    probe.waitFor(2);
    const auto& list = probe.value();
    EXPECT_EQ(byId(list, "a2").clientName(), std::nullopt);
    EXPECT_EQ(byId(list, "a2").clientPhone(), std::nullopt);
    EXPECT_EQ(reads("appointments/a2/private/contact"), 0);
}

// Three ways to end up without a name: a refused read, a number in place of the name and no
// contact document. None of them may fail the list or drop the appointment from it.
TEST_F(EnrichmentTest, FailedOrWronglyTypedContactsLeaveTheAppointmentBare) {
    putAppointment("a1", {{"clientId", "u1"}, {"dateTime", utc(2026, 3, 7, 9)}});
    putContact("a1", {{"clientName", "Alice"}});
    putAppointment("a2", {{"clientId", "walk-in"}, {"dateTime", utc(2026, 3, 8, 9)}});
    putContact("a2", {{"clientName", 42}});
    putAppointment("a3", {{"clientId", ""}, {"dateTime", utc(2026, 3, 9, 9)}});  // no contact at all
    // Refused for good: the read of all the contacts together, then the read of that one alone.
    backend().failNext("appointments/a1/private", "permission-denied");
    backend().failNext("appointments/a1/private", "permission-denied");
    StreamProbe probe(march());
    probe.waitFor(1);
    ASSERT_FALSE(probe.failed());
    const auto& list = probe.value();
    ASSERT_EQ(list.size(), 3);
    for (const auto& a : list) EXPECT_EQ(a.clientName(), std::nullopt) << a.id().toStdString();
}

// One document that cannot be read fails the whole result, not just its own row. The stream stays
// alive, though, and the next result after the repair holds both appointments.
TEST_F(EnrichmentTest, ABadDocumentFailsItsResultUntilRepaired) {
    putAppointment("a1", {});
    putAppointment("bad", {{"durationMinutes", "long"}});
    StreamProbe probe(march());
    probe.waitFor(1);
    EXPECT_TRUE(probe.failed());
    putAppointment("bad", {{"durationMinutes", 45}});
    probe.waitFor(2);
    ASSERT_FALSE(probe.failed());
    EXPECT_EQ(probe.value().size(), 2);
}

// A year's list is read on several threads; each appointment is joined as in a small list: its own
// contact read once, a public name kept, a wrongly typed or missing contact leaving it bare, and
// the contact last read for a registered client given to that client's next booking.
TEST_F(EnrichmentTest, AListOfThousandsJoinsEachAppointmentsOwnContact) {
    constexpr int kCount = 5000;
    // The expected name for number i. The test for 53 comes first because a public name wins: 4717
    // is 53 times 89 and is still expected as "Public 4717". Other multiples of 89 have no
    // contact, and other multiples of 97 have a number as name, so both give none.
    const auto name = [](int i) -> std::optional<QString> {
        if (i % 53 == 0) return QStringLiteral("Public %1").arg(i);
        if (i % 89 == 0 || i % 97 == 0) return std::nullopt;
        return QStringLiteral("Client %1").arg(i);
    };
    // Every third booking is a walk-in, the others are spread over clients by i % 40. Number 5 and
    // number 85 are both u5, while 45 is divisible by 3 and so a walk-in.
    const auto clientOf = [](int i) { return i % 3 ? QStringLiteral("u%1").arg(i % 40) : QStringLiteral("walk-in"); };
    // Distinct minutes give each appointment a fixed place in the list. The last one, 4999, falls
    // on minute 5479, which is 19:19 on 5 March and still inside the range of march().
    const auto minuteOf = [](int i) { return 8 * 60 + i; };  // one a minute from 8:00 on March 2
    firestore::WriteBatch batch = m_db->batch();
    for (int i = 0; i < kCount; ++i) {
        // Padding to four digits gives ids such as y0005, built the same way again when the result
        // is checked.
        const QString id = QStringLiteral("y%1").arg(i, 4, 10, QLatin1Char('0'));
        Map data{{"salonId", "s1"}, {"clientId", clientOf(i)}, {"serviceName", "Coupe"}, {"status", "upcoming"},
                 {"dateTime", utc(2026, 3, 2, 0, minuteOf(i))}, {"createdAt", utc(2026, 3, 1)}};
        if (i % 53 == 0) data["clientName"] = *name(i);
        batch.set(m_db->doc("appointments/" + id), data);
        if (i % 89) {
            // The token equals the appointment's id, so a contact joined to the wrong appointment
            // shows up at once. Multiples of 97 get a contact with a wrongly typed name and no
            // token.
            batch.set(m_db->doc("appointments/" + id + "/private/contact"),
                      i % 97 ? Map{{"clientName", QStringLiteral("Client %1").arg(i)}, {"managementToken", id}}
                             : Map{{"clientName", 97}});
        }
        // Each turn adds at most two writes, the appointment and its contact. The batch is sent as
        // soon as two more might not fit, so that no commit goes over the store's limit.
        if (batch.size() + 2 > firestore::Backend::kMaxWritesPerCommit) {
            runTask(batch.commit());
            batch = m_db->batch();
        }
    }
    // Sends what the last, partly filled batch still holds.
    runTask(batch.commit());
    backend().resetReadCounts();

    StreamProbe probe(march());
    probe.waitFor(1);
    ASSERT_FALSE(probe.failed());
    const auto list = probe.value();
    ASSERT_EQ(list.size(), kCount);
    for (int i = 0; i < kCount; ++i) {
        // Number 0 is the earliest and so sits at the end, at index 4999.
        const AppointmentModel& a = list[kCount - 1 - i];  // latest first
        const QString id = QStringLiteral("y%1").arg(i, 4, 10, QLatin1Char('0'));
        ASSERT_EQ(a.id(), id);
        ASSERT_EQ(a.clientName(), name(i)) << i;
        // A token is expected only where the contact was read and is well formed. Number 53 has a
        // contact with a token too, but its public name means that the contact is never fetched.
        ASSERT_EQ(a.managementToken(), name(i) && i % 53 ? std::optional(id) : std::nullopt) << i;
        // A missing contact costs one read as well, so only the public names count zero. Within
        // this first list each booking reads its own contact, even when several belong to one
        // client.
        ASSERT_EQ(reads("appointments/" + id + "/private/contact"), i % 53 ? 1 : 0) << i;
    }
    // Client u5's bookings are those of every 40th from 5 on that are no walk-in's; the contact last
    // read is that of the latest one read with a name.
    int last = -1;
    // Steps through 5, 45, 85 and so on, and keeps the last booking that is u5's and has a
    // readable contact name. 4965 is divisible by 3 and so a walk-in, which leaves 4925, and the
    // new booking must show "Client 4925".
    for (int i = 5; i < kCount; i += 40) {
        if (clientOf(i) == "u5" && i % 53 && i % 89 && i % 97) last = i;
    }
    ASSERT_GE(last, 0);
    // Dated 30 March, later than all the others, so it stands at the front. It has no contact
    // document, so its name can only come from the cache.
    putAppointment("next", {{"clientId", "u5"}, {"dateTime", utc(2026, 3, 30)}});
    probe.waitFor(2);
    EXPECT_EQ(probe.value().front().id(), QString("next"));
    EXPECT_EQ(probe.value().front().clientName(), QStringLiteral("Client %1").arg(last));
    EXPECT_EQ(reads("appointments/next/private/contact"), 0);
}

// --- Clients' phones and the user-document cache ---

TEST_F(DatabaseServiceTest, ClientPhonePrefersWhatsappTrimmed) {
    const struct {
        const char* id;
        Map user;
        std::optional<QString> phone;
    } cases[] = {
        {"c1", {{"whatsapp", "  +212 600  "}, {"phone", "+33 1"}}, QString("+212 600")},
        {"c2", {{"whatsapp", "   "}, {"phone", " +33 1 "}}, QString("+33 1")},
        {"c3", {{"whatsapp", nullptr}, {"phone", "+34 9"}}, QString("+34 9")},
        {"c4", {{"whatsapp", ""}, {"phone", " "}}, std::nullopt},
        {"c5", {{"fullName", "No number"}}, std::nullopt},
    };
    for (const auto& c : cases) put(QString("users/") + c.id, c.user);
    for (const auto& c : cases)
        EXPECT_EQ(runTask(m_service.getClientPhone(c.id)), c.phone) << c.id;
    // A client without a user document gives none, not an error.
    EXPECT_EQ(runTask(m_service.getClientPhone("nobody")), std::nullopt);

    // A number in place of the text is not treated as blank: the lookup throws instead of going on
    // to the phone.
    put("users/c6", {{"whatsapp", 212600}});
    EXPECT_THROW(runTask(m_service.getClientPhone("c6")), async::CloudError);
}

TEST_F(DatabaseServiceTest, WalkInsAndEmptyIdsAreNeverLookedUp) {
    // This document has a phone on purpose. If the walk-in id were looked up like any other, "+1"
    // would come back.
    put("users/walk-in", {{"phone", "+1"}});
    EXPECT_EQ(runTask(m_service.getClientPhone("walk-in")), std::nullopt);
    EXPECT_EQ(runTask(m_service.getClientPhone("")), std::nullopt);
    EXPECT_EQ(reads("users/walk-in"), 0);
    EXPECT_EQ(reads("users"), 0);
}

TEST_F(DatabaseServiceTest, OneReadPerClientUntilSignOut) {
    put("users/u1", {{"phone", "+1"}});
    backend().resetReadCounts();
    // Concurrent lookups (two services, as two views would have) share one pending read.
    DatabaseService other;
    std::optional<QString> a, b;
    // The service and the result are taken by reference, so both must outlive the lookup. A call
    // runs up to its first wait and then returns, which lets several lookups be started before any
    // is answered.
    auto lookUp = [](const DatabaseService& s, std::optional<QString>& out) -> QCoro::Task<> {
        out = co_await s.getClientPhone("u1");
    };
    lookUp(m_service, a);
    lookUp(other, b);
    // Starts a third lookup and runs the event loop until it is answered. The two started before
    // must have their answers by then, all from one read.
    runTask(m_service.getClientPhone("u1"));
    EXPECT_EQ(a, QString("+1"));
    EXPECT_EQ(b, QString("+1"));
    EXPECT_EQ(reads("users/u1"), 1);

    // A failed read stays cached as none, until sign-out.
    put("users/u2", {{"phone", "+2"}});
    backend().failNext("users/u2", "unavailable");
    // The failed read shows as none, not as an exception. The second call would find "+2" if it
    // read again, so its none comes from the cache.
    EXPECT_EQ(runTask(m_service.getClientPhone("u2")), std::nullopt);
    EXPECT_EQ(runTask(m_service.getClientPhone("u2")), std::nullopt);

    DatabaseService::clearUserCache();
    EXPECT_EQ(runTask(m_service.getClientPhone("u2")), QString("+2"));
    runTask(m_service.getClientPhone("u1"));
    // The count was not reset in between: one read before the sign-out and one after it.
    EXPECT_EQ(reads("users/u1"), 2);
}

// An id that is no document id (written by another program) gives none, reads nothing and leaves
// no lookup pending in the shared cache, where every later lookup of it would wait for ever.
TEST_F(DatabaseServiceTest, AnIdThatIsNoDocumentIdGivesNoneAndLeavesNothingPending) {
    // Put into a path unchecked, the id "x/private/secret" would lead to this document. Its phone
    // must not come back as a client's.
    put("users/x/private/secret", {{"phone", "+9"}});
    backend().resetReadCounts();
    for (const char* id : {"a/b", "x/private/secret", "/", "a//b", "u1/"}) {
        // The second attempt meets whatever the first left in the cache. An entry that stayed
        // pending would show here as a lookup without an answer.
        for (int attempt = 0; attempt < 2; ++attempt) {
            // The outer optional says whether the lookup has ended, the inner one is its answer. A
            // single optional could not tell "still waiting" from "no phone".
            std::optional<std::optional<QString>> answer;
            // The id is taken by value, because the caller passes a temporary that is gone once
            // the call returns, while the lookup may still be waiting.
            auto lookUp = [](const DatabaseService& s, QString id,
                             std::optional<std::optional<QString>>& out) -> QCoro::Task<> {
                out = co_await s.getClientPhone(id);
            };
            lookUp(m_service, QString::fromLatin1(id), answer);
            // The events are run without waiting for the task, so a lookup that never ends fails
            // the check below instead of hanging the test.
            drainEvents();
            ASSERT_TRUE(answer) << id << ": still waiting";
            EXPECT_EQ(*answer, std::nullopt) << id;
        }
    }
    EXPECT_EQ(reads("users/x/private/secret"), 0);
}

TEST_F(DatabaseServiceTest, ALookupPendingAtSignOutIsNotReusedAfterIt) {
    put("users/u1", {{"phone", "+1"}});
    std::optional<QString> before;
    auto lookUp = [](const DatabaseService& s, std::optional<QString>& out) -> QCoro::Task<> {
        out = co_await s.getClientPhone("u1");
    };
    lookUp(m_service, before);  // still pending
    DatabaseService::clearUserCache();
    // The number changes after the sign-out, so "+2" shows that the new lookup made its own read
    // and did not join the pending one.
    put("users/u1", {{"phone", "+2"}});
    EXPECT_EQ(runTask(m_service.getClientPhone("u1")), QString("+2"));
    // Only the arrival is checked. Which of the two numbers the earlier caller gets is left open.
    EXPECT_TRUE(before) << "the earlier caller still gets its answer";
}

// --- One-shot appointment reads ---

// Runs a test body under several device time zones.
class ScopedTimeZone {
public:
    // Remembers whether TZ was set at all, since an unset variable and an empty one are not the
    // same when it is put back. tzset makes the C library take up the new value.
    explicit ScopedTimeZone(const char* zone) : m_old(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    // Runs on every way out of the scope, so a failed check cannot leave a foreign zone to later
    // tests.
    ~ScopedTimeZone() {
        if (m_had) qputenv("TZ", m_old);
        else qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_old;
    bool m_had;
};

// The calendar date of the given time counts, not its instant. At 00:30 on 7 March in Kiritimati,
// 14 hours ahead, it is still 6 March in UTC, and at 23:30 in Pago Pago, 11 hours behind, it is
// already the 8th. Both must give the UTC day of 7 March, with its first midnight included and the
// next one left out.
TEST_F(DatabaseServiceTest, ADaysAppointmentsAreBoundedByUtcMidnightsInAnyZone) {
    putAppointment("before", {{"dateTime", utc(2026, 3, 6, 23, 59)}});
    putAppointment("first", {{"dateTime", utc(2026, 3, 7, 0, 0)}});
    putAppointment("last", {{"dateTime", utc(2026, 3, 7, 23, 59)}});
    putAppointment("after", {{"dateTime", utc(2026, 3, 8, 0, 0)}});
    putAppointment("cancelled", {{"dateTime", utc(2026, 3, 7, 12)}, {"status", "cancelled"}});
    putAppointment("done", {{"dateTime", utc(2026, 3, 7, 15)}, {"status", "completed"}});
    putAppointment("elsewhere", {{"dateTime", utc(2026, 3, 7, 12)}, {"salonId", "s2"}});

    for (const char* zone : {"UTC", "Pacific/Kiritimati", "Pacific/Pago_Pago", "Africa/Casablanca",
                             "America/New_York"}) {
        ScopedTimeZone tz(zone);
        for (const QTime t : {QTime(0, 30), QTime(23, 30)}) {
            const QDateTime local(QDate(2026, 3, 7), t, Qt::LocalTime);
            // Earliest first, unlike the live list. The cancelled appointment is left out, the
            // completed one stays.
            EXPECT_EQ(ids(runTask(m_service.getSalonAppointmentsForDate("s1", local))),
                      QStringList({"first", "done", "last"}))
                << zone << " " << t.toString().toStdString();
        }
    }
}

// The month after December lies in the next year, so the upper bound must become 1 January 2026.
// The neighbours just outside cost 100 each, which makes a wrong bound plain in the sum.
TEST_F(DatabaseServiceTest, DecemberFiguresRunToTheFirstOfJanuary) {
    putAppointment("dec1", {{"status", "completed"}, {"price", 40}, {"dateTime", utc(2025, 12, 1)}});
    putAppointment("dec31", {{"status", "completed"}, {"price", 10.5}, {"dateTime", utc(2025, 12, 31, 23, 59)}});
    putAppointment("noPrice", {{"status", "completed"}, {"dateTime", utc(2025, 12, 15)}});
    putAppointment("jan1", {{"status", "completed"}, {"price", 100}, {"dateTime", utc(2026, 1, 1)}});
    putAppointment("nov30", {{"status", "completed"}, {"price", 100}, {"dateTime", utc(2025, 11, 30, 23, 59)}});
    putAppointment("upcoming", {{"status", "upcoming"}, {"price", 100}, {"dateTime", utc(2025, 12, 10)}});
    putAppointment("cancelled", {{"status", "cancelled"}, {"price", 100}, {"dateTime", utc(2025, 12, 10)}});
    putAppointment("other", {{"status", "completed"}, {"price", 100}, {"dateTime", utc(2025, 12, 10)},
                             {"salonId", "s2"}});
    backend().resetReadCounts();

    // Counts dec1, dec31 and noPrice: a completed appointment without a price still counts.
    EXPECT_EQ(runTask(m_service.getMonthlyCompletedCount("s1", 2025, 12)), 3);
    EXPECT_EQ(reads("appointments/dec1"), 0) << "counted by the database, not read";
    // 40 plus 10.5, with the missing price taken as 0.
    EXPECT_DOUBLE_EQ(runTask(m_service.getMonthlyRevenue("s1", 2025, 12)), 50.5);
    EXPECT_EQ(runTask(m_service.getMonthlyCompletedCount("s1", 2026, 1)), 1);
    EXPECT_DOUBLE_EQ(runTask(m_service.getMonthlyRevenue("s1", 2025, 11)), 100.0);
    // A month without appointments gives 0, not an error.
    EXPECT_EQ(runTask(m_service.getMonthlyCompletedCount("s1", 2025, 10)), 0);
}

// --- Writes ---

TEST_F(DatabaseServiceTest, AnAppointmentWithoutContactWritesThePublicDocumentOnly) {
    AppointmentModel::Fields f;
    f.id = "n1";
    f.salonId = "s1";
    f.clientId = "walk-in";
    f.dateTime = QDateTime(QDate(2026, 3, 7), QTime(14, 30), Qt::UTC);
    f.createdAt = QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);
    runTask(m_service.createAppointment(AppointmentModel(f)));
    EXPECT_TRUE(exists("appointments/n1"));
    EXPECT_FALSE(exists("appointments/n1/private/contact"));

    f.id = "n2";
    f.clientName = "Sara";
    f.clientPhone = "+212600";
    runTask(m_service.createAppointment(AppointmentModel(f)));
    const Map contact = get("appointments/n2/private/contact");
    EXPECT_EQ(contact.at("clientName"), Value("Sara"));
    EXPECT_EQ(get("appointments/n2").count("clientName"), 0u) << "contact details stay private";
}

// A salon without packs gives an empty list, but one item that is not a map fails the whole read:
// s3 throws although its first pack is good.
TEST_F(DatabaseServiceTest, ServicePacksAreReadFromTheStoredSalon) {
    const Map pack{{"name", "Duo"}, {"services", Array{Value("Coupe"), Value("Brushing")}}, {"price", 200.0}};
    put("salons/s1", {{"ownerId", "o1"}, {"servicePacks", Array{Value(pack)}}});
    EXPECT_EQ(runTask(m_service.getServicePacks("s1")), QList<Map>{pack});
    put("salons/s2", {{"ownerId", "o1"}});
    EXPECT_TRUE(runTask(m_service.getServicePacks("s2")).isEmpty());
    put("salons/s3", {{"ownerId", "o1"}, {"servicePacks", Array{Value(pack), Value("Duo")}}});
    EXPECT_THROW(runTask(m_service.getServicePacks("s3")), async::CloudError);
}

TEST_F(DatabaseServiceTest, UpdatesOfMissingDocumentsFailNotFound) {
    // Takes over the task and waits for it here. A failure of the write appears at this wait and
    // not where the service was called, so the calls below need no handler of their own.
    auto expectNotFound = [](QCoro::Task<> write) {
        try {
            runTask(std::move(write));
            ADD_FAILURE() << "no failure";
        } catch (const async::CloudError& e) {
            EXPECT_EQ(e.code(), "not-found");
        }
    };
    expectNotFound(m_service.updateAppointmentStatus("missing", "completed"));
    expectNotFound(m_service.assignAppointment("missing", "m1", "Nadia"));
    putAppointment("a1", {});
    // The same two calls on an existing appointment. Each writes its own fields, so the status
    // update must leave the assigned name in place.
    runTask(m_service.assignAppointment("a1", "m1", "Nadia"));
    runTask(m_service.updateAppointmentStatus("a1", "completed"));
    const Map a1 = get("appointments/a1");
    EXPECT_EQ(a1.at("assignedMemberName"), Value("Nadia"));
    EXPECT_EQ(a1.at("status"), Value("completed"));
}

// --- Salon and team ---

Map salonDocument() {
    // A full salon with many keys that saveSalon must leave alone. stripeAccountId and the others
    // are compared after saving with what is written here.
    return {{"ownerId", "o1"},
            {"name", "Atelier"},
            {"createdAt", utc(2025, 1, 1)},
            {"rating", 4.5},
            {"reviewCount", 12},
            {"botStatus", "active"},
            {"loyaltyConfig", Map{{"pointsPerVisit", 5}}},
            {"aiPromosEnabled", true},
            {"aiPromoConfig", Map{{"birthdayPercent", 20}}},
            {"googleReviewReward", Map{{"enabled", true}}},
            {"timezone", "Europe/Paris"},
            {"currency", "EUR"},
            {"servicePacks", Array{Map{{"name", "Pack"}}}},
            {"dismissedSetupTasks", Array{Value("hours")}},
            {"blacklist", Array{Value("+212600")}},
            {"stripeAccountId", "acct_1"}};
}

Map service(const Value& category) {
    Map s{{"name", "Soin"}, {"price", 10}, {"durationMinutes", 30}};
    // A null leaves the key out altogether, so service(Value()) is a service without a category,
    // while service("") has an empty one.
    if (!category.isNull()) s["category"] = category;
    return s;
}

TEST_F(DatabaseServiceTest, SaveSalonKeepsTheKeysItDoesNotOwn) {
    const Map stored = salonDocument();
    put("salons/s1", stored);
    // Starts from the stored salon as a client would and then changes the name, the services and
    // several fields that are not saved this way. The changed rating or currency in the model must
    // not reach the document.
    SalonModel::Fields f = SalonModel::fromFirestore("s1", stored).fields();
    f.name = "Atelier Nova";
    f.rating = 1.0;
    f.reviewCount = 1;
    f.loyaltyConfig = Map{{"pointsPerVisit", 1}};
    f.aiPromosEnabled = false;
    f.timezone = "Asia/Tokyo";
    f.currency = "USD";
    f.services = {service("Coiffure"), service(""), service("Coiffure"), service("Ongles")};
    runTask(m_service.saveSalon(SalonModel(f)));

    const Map saved = get("salons/s1");
    EXPECT_EQ(saved.at("name"), Value("Atelier Nova"));
    // Derived from the services: each category once, in order of first appearance, with the empty
    // one kept. Four services give "Coiffure", "" and "Ongles", while the repeated category does
    // not remove its service.
    EXPECT_EQ(saved.at("serviceCategories"), Value(Array{Value("Coiffure"), Value(""), Value("Ongles")}));
    EXPECT_EQ(saved.at("services").toArray().size(), 4u);
    for (const char* key : {"rating", "reviewCount", "botStatus", "loyaltyConfig", "aiPromosEnabled",
                            "aiPromoConfig", "googleReviewReward", "timezone", "currency", "servicePacks",
                            "dismissedSetupTasks", "blacklist", "stripeAccountId"})
        EXPECT_EQ(saved.at(key), stored.at(key)) << key;
}

// A missing category and a numeric one are both refused. The unchanged name shows that the save
// stopped before anything was written, not halfway.
TEST_F(DatabaseServiceTest, SaveSalonWritesNothingWhenAServiceLacksACategory) {
    put("salons/s1", salonDocument());
    for (const Value& bad : {Value(), Value(3)}) {
        SalonModel::Fields f = SalonModel::fromFirestore("s1", salonDocument()).fields();
        f.name = "Changed";
        f.services = {service("Coiffure"), service(bad)};
        EXPECT_THROW(runTask(m_service.saveSalon(SalonModel(f))), async::CloudError);
        EXPECT_EQ(get("salons/s1").at("name"), Value("Atelier"));
    }
}

TEST_F(DatabaseServiceTest, UpdateSalonFieldReplacesOneKeyOfAnExistingSalon) {
    // The salon does not exist yet: the update must fail rather than create a document with a
    // single key.
    EXPECT_THROW(runTask(m_service.updateSalonField("s1", "aiPromosEnabled", true)), async::CloudError);
    put("salons/s1", salonDocument());
    runTask(m_service.updateSalonField("s1", "loyaltyConfig", Map{{"rewardThreshold", 100}}));
    // The map is replaced as a whole, not merged: the former pointsPerVisit is gone.
    EXPECT_EQ(get("salons/s1").at("loyaltyConfig"), Value(Map{{"rewardThreshold", 100}}));
}

// An owner without a salon gives none as a first result, and the stream goes on. When "aa" is
// added it takes the place of "zz", because the id decides and not the time of writing.
TEST_F(DatabaseServiceTest, OwnerSalonFollowsTheFirstMatchingDocument) {
    StreamProbe probe(m_service.getOwnerSalon("o1"));
    probe.waitFor(1);
    EXPECT_EQ(probe.value(), std::nullopt);
    put("salons/zz", salonDocument());
    probe.waitFor(2);
    ASSERT_TRUE(probe.value());
    EXPECT_EQ(probe.value()->id(), "zz");
    put("salons/aa", salonDocument());
    probe.waitFor(3);
    EXPECT_EQ(probe.value()->id(), "aa") << "the first in document-id order";
}

// Capitals come before small letters, so "Zoe" stands before "bob", and "É" comes after both
// because its code is higher than that of any unaccented letter. Sorting by the rules of a
// language would give another order.
TEST_F(DatabaseServiceTest, TeamMembersAreSortedByCharacterCode) {
    for (const char* name : {"bob", "Émile", "Zoe", "Alice"})
        put(QString("salons/s1/teamMembers/") + name, {{"name", name}});
    StreamProbe probe(m_service.getTeamMembers("s1"));
    probe.waitFor(1);
    QStringList names;
    for (const auto& m : probe.value()) names << m.name();
    EXPECT_EQ(names, QStringList({"Alice", "Zoe", "bob", "Émile"}));
}

}  // namespace
