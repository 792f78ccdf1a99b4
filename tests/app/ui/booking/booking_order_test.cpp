// The booking's writes: one appointment for one service, a chain in one batch, and what each
// appointment carries.

#include "app/core/services/database_service.h"
#include "app/ui/booking/booking_order.h"
#include "booking_fixtures.h"
#include "failing_commits.h"
#include "platform/async/fake_clock.h"
#include "platform/firestore/embedded_backend.h"
#include "platform/firestore/firestore.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

using namespace booking_testing;
using testing_support::runTask;

namespace {

// The cases bracket the length: 7 and 15 digits after the plus pass, 6 and 16 fail. Digits of
// another script and a trailing newline must fail too, which a loose digit class or an end anchor
// that tolerates a final line break would let through.
TEST(WhatsappNumberTest, OnlyTheInternationalFormPasses) {
    struct Case {
        const char* number;
        bool valid;
    };
    const Case cases[] = {
        {"+212612345678", true},  {"+1234567", true},         {"+123456", false},
        {"+123456789012345", true}, {"+1234567890123456", false}, {"+0612345678", false},
        {"+212 612345678", false}, {"+212-612345678", false},  {"212612345678", false},
        {"+٢١٢٦١٢٣٤٥٦٧", false},  {"+212612345678\n", false}, {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(booking::isWhatsappNumber(QString::fromUtf8(c.number)), c.valid) << c.number;
}

class BookingOrderTest : public ::testing::Test {
protected:
    BookingOrderTest() { clock.setNow(QDateTime(QDate(2026, 3, 5), QTime(18, 0), Qt::UTC)); }

    // Builds an order that is complete except for the member and the phone, which a test sets
    // itself. Only Nadia performs Coupe and only Sara performs Brushing, so the planned member
    // follows from the service. The bookable list is the salon's own, where a pack's names are
    // looked up.
    booking::BookingOrder order(QList<Map> services, std::optional<Map> chosenPack = std::nullopt) {
        booking::BookingOrder o;
        o.salon = salon({service("Coupe", "", 30, 150), service("Brushing", "", 45, 120)});
        o.team = {member("nadia", "Nadia", {"Coupe"}), member("sara", "Sara", {"Brushing"})};
        o.bookable = o.salon.services();
        o.services = std::move(services);
        o.pack = std::move(chosenPack);
        // stored() queries this same day, so moving the start to another date means changing both.
        o.start = wallClock(2026, 3, 6, 10);
        o.clientName = QStringLiteral("Leila");
        // Local time on purpose: QDateTime compares instants, so the stored value still equals the
        // UTC clock.
        o.createdAt = clock.now().toLocalTime();
        return o;
    }
    QList<AppointmentModel> write(booking::BookingOrder o) {
        return runTask(booking::writeBooking(std::move(o), DatabaseService()));
    }
    QList<AppointmentModel> stored() {
        const DatabaseService db;
        return runTask(db.getSalonAppointmentsForDate(QStringLiteral("s1"), wallClock(2026, 3, 6, 0)));
    }
    Map contact(const QString& id) {
        return runTask(db.doc("appointments/" + id + "/private/contact").get()).data();
    }

    // The declaration order matters: each scope refers to the object declared before it and is
    // destroyed first. The constructor's body runs after these initialisers, so the clock is
    // already in place when its time is set.
    async::FakeClock clock;
    async::ScopedClock scopedClock{clock};
    std::shared_ptr<FailingCommits> backend = std::make_shared<FailingCommits>(firestore::EmbeddedBackend::inMemory());
    firestore::Firestore db{backend};
    firestore::ScopedFirestore scoped{db};
};

TEST_F(BookingOrderTest, ASingleServiceWritesOneAppointmentWithItsContact) {
    booking::BookingOrder o = order({service("Coupe", "", 30, 150)});
    o.memberId = QStringLiteral("sara");
    o.phone = QStringLiteral("+212612345678");
    const QList<AppointmentModel> written = write(o);
    ASSERT_EQ(written.size(), 1);
    const AppointmentModel a = stored().front();
    EXPECT_EQ(a.id(), written.front().id());
    EXPECT_EQ(a.clientId(), "walk-in");
    EXPECT_EQ(a.salonId(), "s1");
    EXPECT_EQ(a.salonName(), "Salon Nour");
    EXPECT_EQ(a.serviceName(), "Coupe");
    EXPECT_EQ(a.price(), 150.0);
    EXPECT_EQ(a.dateTime(), wallClock(2026, 3, 6, 10));
    EXPECT_EQ(a.status(), "upcoming");
    EXPECT_EQ(a.durationMinutes(), 30);
    EXPECT_EQ(a.createdAt(), clock.now());
    // The chosen member even though she does not perform it: nothing is checked for one service.
    EXPECT_EQ(a.assignedMemberId(), QStringLiteral("sara"));
    EXPECT_EQ(a.assignedMemberName(), QStringLiteral("Sara"));
    // The whole map is compared, so an extra field in the private contact document fails as well
    // as a missing one.
    EXPECT_EQ(contact(a.id()), (Map{{"clientName", "Leila"}, {"clientPhone", "+212612345678"}}));
}

// The service holds nothing but a title, so the length falls back to 30 minutes and the price to
// 0. The member fields have to be absent from the document, not empty, hence the raw read instead
// of the model.
TEST_F(BookingOrderTest, WithoutNumberOrMemberNeitherIsWritten) {
    const AppointmentModel a = write(order({Map{{"title", "Soin"}}})).front();
    const Map stored = runTask(db.doc("appointments/" + a.id()).get()).data();
    EXPECT_EQ(stored.at("clientId"), Value(""));
    EXPECT_EQ(stored.count("assignedMemberId"), 0u);
    EXPECT_EQ(stored.count("assignedMemberName"), 0u);
    EXPECT_EQ(stored.at("serviceName"), Value("Soin")) << "stored under the title it was shown by";
    EXPECT_EQ(stored.at("durationMinutes"), Value(int64_t(30)));
    EXPECT_EQ(stored.at("price"), Value(0.0));
    EXPECT_EQ(contact(a.id()), (Map{{"clientName", "Leila"}}));
}

TEST_F(BookingOrderTest, AChainIsPlannedAgainstTheDayAndWrittenInOneCommit) {
    // Nadia is already busy at 10:00; a cancelled appointment does not count.
    runTask(DatabaseService().createAppointment(appointment("nadia", wallClock(2026, 3, 6, 10), 30, "busy")));
    AppointmentModel::Fields cancelled = appointment("sara", wallClock(2026, 3, 6, 10, 30), 60, "cancelled").fields();
    cancelled.status = QStringLiteral("cancelled");
    runTask(DatabaseService().createAppointment(AppointmentModel(cancelled)));
    // The two appointments set up above already went through commits, so the chain is measured as
    // a difference.
    const int before = backend->commits;
    const QList<AppointmentModel> chain =
        write(order({service("Coupe", "", 30, 150), service("Brushing", "", 45, 120), service("Coupe", "", 30, 150)}));
    EXPECT_EQ(backend->commits, before + 1);
    ASSERT_EQ(chain.size(), 3);
    QStringList summary;
    for (const AppointmentModel& a : chain)
        summary << a.dateTime().toString("HH:mm") + " " + a.serviceName() + " " + a.assignedMemberName().value_or("-");
    // Coupe at 10:00 needs Nadia, who is busy until 10:30, so it stays unassigned but keeps its
    // slot. Brushing runs 10:30 to 11:15 with Sara, whose cancelled hour from 10:30 would have
    // blocked it had it counted. The second Coupe starts at 11:15, when Nadia is free.
    EXPECT_EQ(summary, (QStringList{"10:00 Coupe -", "10:30 Brushing Sara", "11:15 Coupe Nadia"}));
    EXPECT_EQ(stored().size(), 4) << "the chain and the busy appointment; the cancelled one is not listed";
    for (const AppointmentModel& a : chain) EXPECT_EQ(contact(a.id()).at("clientName"), Value("Leila"));
}

// The pack's price of 99 appears on no appointment. Brushing is found among the bookable services
// with 45 minutes and 120; Épilation is not, so it gets 30 minutes at price 0 and starts at 10:00
// plus 45 minutes.
TEST_F(BookingOrderTest, APackChainCarriesEachServicesOwnPrice) {
    const QList<AppointmentModel> chain = write(order({}, pack("Duo", {"Brushing", "Épilation"}, 99)));
    ASSERT_EQ(chain.size(), 2);
    EXPECT_EQ(chain[0].price(), 120.0);
    EXPECT_EQ(chain[1].serviceName(), "Épilation");
    EXPECT_EQ(chain[1].price(), 0.0);
    EXPECT_EQ(chain[1].durationMinutes(), 30);
    EXPECT_EQ(chain[1].dateTime(), wallClock(2026, 3, 6, 10, 45));
}

TEST_F(BookingOrderTest, AFailedChainWritesNothingAndATryAfterItWritesItOnce) {
    const auto services = QList<Map>{service("Coupe"), service("Brushing", "", 45)};
    // One failure is used up by the first write, so the second reaches the store. The backend
    // throws before forwarding anything, and reads are unaffected, so stored() can confirm in
    // between that the day is empty.
    backend->failures = 1;
    EXPECT_THROW(write(order(services)), async::CloudError);
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(write(order(services)).size(), 2);
    EXPECT_EQ(stored().size(), 2);
}

// The length is text, not a number. The lone service and the chain are both tried, and in the
// chain the faulty service comes second, so a valid service ahead of it must not be written
// either.
TEST_F(BookingOrderTest, AServiceWithABadDurationWritesNothing) {
    const Map bad = service("Coupe", "", std::nullopt, 150, {{"duration", "45"}});
    EXPECT_THROW(write(order({bad})), async::CloudError);
    EXPECT_THROW(write(order({service("Brushing"), bad})), async::CloudError);
    EXPECT_TRUE(stored().isEmpty());
}

}  // namespace
