// The salon-based state: what signing in and out, period switches, salon edits, auto-dispose and
// failures of the followed salon do to the providers and their queries.

#include "app/core/providers/agenda_providers.h"
#include "app/core/providers/appointments_providers.h"
#include "app/core/providers/client_providers.h"
#include "app/core/providers/connect_account_provider.h"
#include "app/core/providers/dashboard_providers.h"
#include "app/core/providers/message_providers.h"
#include "app/core/providers/owner_tasks_providers.h"
#include "app/core/providers/salon_providers.h"
#include "app/core/providers/shop_providers.h"
#include "app/core/providers/statistics_providers.h"
#include "app/core/providers/state_world.h"

using firestore::Map;
using namespace state_testing;
using namespace std::chrono_literals;

namespace {

// Works for any record with an id(), as orders and appointments both go through it. The order is
// kept, so the tests can check sorting too.
template <class Record>
QStringList ids(const QList<Record>& list) {
    QStringList out;
    for (const auto& a : list) out << a.id();
    return out;
}

// Neither stores the salon nor signs in by itself. The tests differ in which of the two comes
// first and in where a failure is put between them.
class SalonStateTest : public StateWorld {
protected:
    // At 11:00 the appointments at 8, 9 and 10 o'clock all lie earlier on the same day and in the
    // current month.
    SalonStateTest() { clock.setNow(utcTime(2025, 3, 1, 11)); }

    // The salon in UTC, one member, one appointment in every window and one completed this month.
    void putSalonData() {
        // The time zone is stored so that day and month limits fall at UTC midnight, in line with
        // the times written below.
        putSalon({{"timezone", "UTC"}});
        put("salons/s1/teamMembers/m1", {{"salonId", "s1"}, {"name", "Amina"}});
        putAppointment("today", utc(2025, 3, 1, 10));
        // The one completed appointment, so the month starts with a count of 1 and a revenue of
        // 150.
        putCompleted("done", 150, 9);
    }
    // A completed appointment of the salon on the fixture's day, at the given hour.
    void putCompleted(const QString& id, const firestore::Value& price, int hour) {
        // The price is passed as a plain Value because the tests store a whole number, 150, as
        // well as a fraction, 50.5; the revenue has to add up both.
        put("appointments/" + id, {{"salonId", "s1"},
                                   {"status", "completed"},
                                   {"price", price},
                                   {"dateTime", utc(2025, 3, 1, hour)},
                                   {"createdAt", utc(2025, 1, 1)}});
    }
    // Keeps the salon and six values that depend on it. The team and the three appointment lists
    // are live queries, while the last two are figures that are read once for each change of the
    // salon's document. The query counts further down rest on this split.
    void keepSalonValues() {
        keep(ownerSalonProvider);
        keep(ownerTeamProvider);
        keep(agendaDayAppointmentsProvider);
        keep(ownerAppointmentsRangeProvider);
        keep(ownerHomeAppointmentsProvider);
        keep(ownerCurrentMonthCompletedCountProvider);
        keep(ownerCurrentMonthRevenueProvider);
    }
    // Empty means a real value: no salon, empty lists and zeros.
    void expectEmptyValues() {
        EXPECT_EQ(data(ownerSalonProvider), std::nullopt);
        EXPECT_TRUE(data(ownerTeamProvider).isEmpty());
        EXPECT_TRUE(data(agendaDayAppointmentsProvider).isEmpty());
        EXPECT_TRUE(data(ownerAppointmentsRangeProvider).isEmpty());
        EXPECT_TRUE(data(ownerHomeAppointmentsProvider).isEmpty());
        EXPECT_EQ(data(ownerCurrentMonthCompletedCountProvider), 0);
        EXPECT_EQ(data(ownerCurrentMonthRevenueProvider), 0.0);
    }
    // Adds up the reads of the collections behind the salon's values, with those below the salon
    // under their full path. A provider that reads another collection needs it added here, or a
    // result of 0 says nothing about it.
    int salonQueries() {
        int queries = 0;
        for (const char* collection : {"salons", "salons/s1/teamMembers", "salons/s1/clientSummaries", "appointments",
                                       "products", "inventory", "promotions", "orders", "conversations",
                                       "reviewRewards"})
            queries += backend().readCount(collection);
        return queries;
    }
};

// The data is there, so whatever is shown signed out would come from a query that should not have
// been made.
TEST_F(SalonStateTest, SignedOutEveryValueIsEmptyAndNothingIsQueried) {
    putSalonData();
    backend().resetReadCounts();
    keepSalonValues();
    // The values are the same from start to end, so there is nothing to wait for; the rounds of
    // events let an unwanted query show itself.
    for (int i = 0; i < 5; ++i) drainEvents();
    expectEmptyValues();
    EXPECT_EQ(salonQueries(), 0);
    EXPECT_EQ(backend().listenerCount(), 0);
}

// First brings every value to something that is not empty, then signs out. Each value has to fall
// back, each listener has to close and nothing may be queried again.
TEST_F(SalonStateTest, SigningOutEmptiesEveryValueAndClosesEveryQuery) {
    putSalonData();
    // One record for each further provider; a list that was empty before signing out could not
    // show that it was emptied.
    put("products/p1", {{"salonId", "s1"}});
    put("inventory/i1", {{"salonId", "s1"}, {"quantity", 0}});
    put("promotions/p1", {{"salonId", "s1"}});
    put("orders/o1", {{"salonId", "s1"}, {"createdAt", utc(2025, 2, 28)}});
    put("salons/s1/clientSummaries/c1", {{"lastVisit", utc(2025, 2, 1)}});
    put("conversations/u1_s1", {{"ownerId", "s1"}, {"lastMessageAt", utc(2025, 2, 1)}});
    put("reviewRewards/r1", {{"salonId", "s1"}, {"status", "pending"}, {"createdAt", utc(2025, 2, 1)}});
    signIn();
    keepSalonValues();
    // The providers differ in type, so they cannot stand in one list themselves. Each is wrapped
    // in a call that keeps it.
    for (const auto& keepOne : std::initializer_list<std::function<void()>>{
             [&] { keep(ownerProductsProvider); }, [&] { keep(ownerInventoryProvider); },
             [&] { keep(ownerPromotionsProvider); }, [&] { keep(ownerOrdersProvider); },
             [&] { keep(ownerStatisticsAppointmentsProvider); }, [&] { keep(ownerClientSummariesProvider); },
             [&] { keep(ownerConversationsProvider); }, [&] { keep(pendingRewardsCountProvider); }})
        keepOne();
    auto notEmpty = [](const auto& l) { return !l.isEmpty(); };
    EXPECT_EQ(dataWhen(ownerTeamProvider, notEmpty).size(), 1);
    // Latest first: "today" is at 10:00 and "done" at 9:00.
    EXPECT_EQ(ids(dataWhen(ownerHomeAppointmentsProvider, notEmpty)), (QStringList{"today", "done"}));
    EXPECT_EQ(ids(dataWhen(ownerAppointmentsRangeProvider, notEmpty)), (QStringList{"today", "done"}));
    EXPECT_EQ(dataWhen(ownerCurrentMonthCompletedCountProvider, [](int n) { return n > 0; }), 1);
    EXPECT_EQ(dataWhen(ownerCurrentMonthRevenueProvider, [](double v) { return v > 0; }), 150.0);
    dataWhen(ownerProductsProvider, notEmpty);
    dataWhen(ownerInventoryProvider, notEmpty);
    dataWhen(ownerPromotionsProvider, notEmpty);
    dataWhen(ownerOrdersProvider, notEmpty);
    dataWhen(ownerStatisticsAppointmentsProvider, notEmpty);
    dataWhen(ownerClientSummariesProvider, notEmpty);
    dataWhen(ownerConversationsProvider, notEmpty);
    EXPECT_EQ(dataWhen(pendingRewardsCountProvider, [](int n) { return n > 0; }), 1);
    const std::optional<QDateTime> cutoff = container.read(ownerOrdersCutoffProvider);
    // Without an open listener at this point, the count of 0 after signing out would prove
    // nothing.
    ASSERT_GT(backend().listenerCount(), 0);

    // Done before signing out, so that the queries which brought the values above are not counted
    // among those that follow.
    backend().resetReadCounts();
    runTask(client->signOut());
    // A salon that is still loading counts as none here, as valueOr gives an empty one; the checks
    // that follow then ask for the settled values.
    waitUntil([&] { return !container.read(ownerSalonProvider).valueOr(std::nullopt); });
    expectEmptyValues();
    EXPECT_TRUE(data(ownerProductsProvider).isEmpty());
    EXPECT_TRUE(data(ownerInventoryProvider).isEmpty());
    EXPECT_TRUE(data(ownerPromotionsProvider).isEmpty());
    EXPECT_TRUE(data(ownerOrdersProvider).isEmpty());
    EXPECT_TRUE(data(ownerStatisticsAppointmentsProvider).isEmpty());
    EXPECT_TRUE(data(ownerClientSummariesProvider).isEmpty());
    EXPECT_TRUE(data(ownerConversationsProvider).isEmpty());
    EXPECT_EQ(data(pendingRewardsCountProvider), 0);
    EXPECT_EQ(backend().listenerCount(), 0) << "every salon query closed";
    EXPECT_EQ(salonQueries(), 0) << "the empty values come without a query";
    // The cut-off does not depend on the salon or the user, so signing out leaves it alone.
    EXPECT_EQ(container.read(ownerOrdersCutoffProvider), cutoff) << "the cut-off keeps its value";
}

// The cut-off lies 1,209,600 seconds back, which is 14 days of 86,400. It is worked out once and
// then held; one that moved with the clock would change the order query again and again.
TEST_F(SalonStateTest, TheOrdersCutoffIsFixedAtItsFirstRead) {
    const std::optional<QDateTime> cutoff = container.read(ownerOrdersCutoffProvider);
    EXPECT_EQ(cutoff, clock.now().addSecs(-1'209'600));
    // A cut-off worked out anew at each read would now be seven days later.
    clock.advance(std::chrono::days(7));
    EXPECT_EQ(container.read(ownerOrdersCutoffProvider), cutoff);
}

// Period and cut-off are two providers that have to change together. The test goes through every
// period and then looks at choosing the same one twice.
TEST_F(SalonStateTest, AnOrdersPeriodIsChosenWithItsCutoffAndTheListFollows) {
    putSalon();
    // Ages are counted from the fixture's clock, and each order falls between two of the periods:
    // 10, 20, 60 and 200 days against limits of 14, 30 and 90.
    const auto putOrder = [&](const QString& id, int daysAgo) {
        put("orders/" + id, {{"salonId", "s1"},
                             {"status", "pending"},
                             {"createdAt", firestore::Timestamp::fromDateTime(clock.now().addDays(-daysAgo))}});
    };
    putOrder("d10", 10);
    putOrder("d20", 20);
    putOrder("d60", 60);
    putOrder("d200", 200);
    signIn();
    keep(ownerOrdersProvider);
    EXPECT_EQ(container.read(ownerOrdersPeriodProvider), OrdersPeriod::twoWeeks) << "as the cut-off stands at first";
    EXPECT_EQ(ids(dataWhen(ownerOrdersProvider, [](const auto& l) { return !l.isEmpty(); })), QStringList{"d10"});

    // No number of days means no cut-off, so even the order of 200 days ago is listed. The last
    // case goes back to two weeks to show that the list also shrinks.
    const struct {
        OrdersPeriod period;
        std::optional<int> days;
        QStringList listed;
    } cases[] = {{OrdersPeriod::month, 30, {"d10", "d20"}},
                 {OrdersPeriod::threeMonths, 90, {"d10", "d20", "d60"}},
                 {OrdersPeriod::all, std::nullopt, {"d10", "d20", "d60", "d200"}},
                 {OrdersPeriod::twoWeeks, 14, {"d10"}}};
    for (const auto& c : cases) {
        // Sets the period and its cut-off in one call; setting the period alone would leave the
        // query at the old limit.
        chooseOrdersPeriod(container, c.period);
        EXPECT_EQ(container.read(ownerOrdersPeriodProvider), c.period);
        const std::optional<QDateTime> cutoff =
            c.days ? std::optional(clock.now().addSecs(-*c.days * 86400)) : std::nullopt;
        EXPECT_EQ(container.read(ownerOrdersCutoffProvider), cutoff);
        // Waiting for the size is enough because it differs at each step, from 1 to 2, 3, 4 and
        // back to 1, so the list of the period before cannot pass for the new one.
        EXPECT_EQ(ids(dataWhen(ownerOrdersProvider, [&](const auto& l) { return l.size() == c.listed.size(); })),
                  c.listed);
    }

    // The same period chosen again moves its window up to now; "all" again changes nothing.
    clock.advance(std::chrono::hours(5));
    chooseOrdersPeriod(container, OrdersPeriod::twoWeeks);
    // Two weeks were already chosen, yet the cut-off is now five hours later than before.
    EXPECT_EQ(container.read(ownerOrdersCutoffProvider), clock.now().addSecs(-14 * 86400));
    chooseOrdersPeriod(container, OrdersPeriod::all);
    // Cleared between the two choices of "all", so that the second is measured. It has no cut-off
    // before or after, and an unchanged value starts no query.
    backend().resetReadCounts();
    chooseOrdersPeriod(container, OrdersPeriod::all);
    drainEvents();
    EXPECT_EQ(backend().readCount("orders"), 0) << "no new query";
}

// The old query must stop and not just be ignored, which shows in the number of listeners staying
// the same.
TEST_F(SalonStateTest, ChangingThePeriodReplacesTheListAndStopsTheOldQuery) {
    putSalon({{"timezone", "UTC"}});
    putAppointment("lastWeek", utc(2025, 2, 25, 10));
    // Outside the period chosen at the start, so it has to be missing from the first list and
    // appear with the longer one.
    putAppointment("january", utc(2025, 1, 10, 10));
    signIn();
    keep(ownerAppointmentsRangeProvider);
    EXPECT_EQ(ids(dataWhen(ownerAppointmentsRangeProvider, [](const auto& l) { return !l.isEmpty(); })),
              QStringList{"lastWeek"});
    // Taken once the first list has arrived, when the salon's and the range's queries are open.
    const int listeners = backend().listenerCount();
    backend().resetReadCounts();

    container.set(appointmentsPeriodProvider, AppointmentsPeriod::last3Months);
    EXPECT_EQ(ids(dataWhen(ownerAppointmentsRangeProvider, [](const auto& l) { return l.size() == 2; })),
              (QStringList{"lastWeek", "january"}));
    EXPECT_EQ(backend().listenerCount(), listeners) << "the old query stopped when the new one opened";
    EXPECT_EQ(backend().readCount("appointments"), 1) << "one new query";

    // The old query no longer delivers: a change inside only the new window still arrives.
    putAppointment("december", utc(2024, 12, 1));
    // The new appointment lies three months to the day before the clock's date, so it reaches the
    // list through the new window.
    EXPECT_EQ(dataWhen(ownerAppointmentsRangeProvider, [](const auto& l) { return l.size() == 3; }).size(), 3);
}

// The month's figures are read once and not followed, so they may lag behind a new appointment
// until the salon's document changes.
TEST_F(SalonStateTest, EditingTheSalonReopensItsQueriesAndReadsTheMonthFiguresAgain) {
    putSalonData();
    signIn();
    keepSalonValues();
    EXPECT_EQ(dataWhen(ownerCurrentMonthCompletedCountProvider, [](int n) { return n > 0; }), 1);
    // Waits for the team as well, so that its first query is over before the counts are cleared
    // and is not taken for a second one.
    dataWhen(ownerTeamProvider, [](const auto& l) { return !l.isEmpty(); });

    // The month figures are read once per salon value: a new completed appointment is not counted...
    putCompleted("done2", 50.5, 8);
    // Gives a wrongly live figure time to move. The next line then reads the value as it stands,
    // without waiting for another.
    for (int i = 0; i < 5; ++i) drainEvents();
    EXPECT_EQ(container.read(ownerCurrentMonthCompletedCountProvider).value(), 1);
    const int listeners = backend().listenerCount();

    // ...until the salon changes.
    backend().resetReadCounts();
    // The name is part of the salon record, so this change makes the record differ, and its
    // followers open their queries again.
    update("salons/s1", {{"name", "Salon Nour & Co"}});
    EXPECT_EQ(dataWhen(ownerCurrentMonthCompletedCountProvider, [](int n) { return n == 2; }), 2);
    // 150 from the first completed appointment and 50.5 from the second. Waiting for more than 150
    // passes over the old figure.
    EXPECT_EQ(dataWhen(ownerCurrentMonthRevenueProvider, [](double v) { return v > 150; }), 200.5);
    EXPECT_EQ(data(ownerSalonProvider)->name(), "Salon Nour & Co");
    EXPECT_EQ(backend().readCount("salons/s1/teamMembers"), 1) << "the team query opened again";
    // The agenda's day, the range and the home window opened again, and the two figures were read.
    EXPECT_EQ(backend().readCount("appointments"), 5);
    // Each query that opened again replaced its old listener; a higher number would mean that one
    // was left open.
    EXPECT_EQ(backend().listenerCount(), listeners);
}

// Follows the account from no salon, through an account that is not yet enabled, to an active one,
// with the provider watched all along.
TEST_F(SalonStateTest, ThePaymentAccountFollowsTheSalonDocument) {
    // The user is signed in before there is a salon, so the provider has to notice the salon
    // document when it is created.
    signIn();
    keep(ownerConnectAccountProvider);
    EXPECT_EQ(data(ownerConnectAccountProvider), ConnectAccount{}) << "no salon, no account";
    putSalon({{"stripeConnect", Map{{"accountId", "acct_1"}}}, {"cartDepositThreshold", 300}});
    const ConnectAccount pending =
        dataWhen(ownerConnectAccountProvider, [](const ConnectAccount& a) { return a.accountId.has_value(); });
    // There is an account id, but neither charges nor payouts are enabled yet, so the state is
    // pending.
    EXPECT_EQ(pending.state(), ConnectAccount::State::pending);
    EXPECT_EQ(pending.cartDepositThreshold, 300);
    // The server side enables the account.
    update("salons/s1", {{"stripeConnect", Map{{"accountId", "acct_1"}, {"chargesEnabled", true}, {"payoutsEnabled", true}}}});
    // The update replaced the account's map and nothing else, so the threshold of 300 has to come
    // through unchanged.
    EXPECT_EQ(dataWhen(ownerConnectAccountProvider,
                       [](const ConnectAccount& a) { return a.state() == ConnectAccount::State::active; })
                  .cartDepositThreshold,
              300);
}

// The month figures follow every change of the salon's document, also one that leaves the salon
// record equal (its blacklist); the salon's queries stay open then.
TEST_F(SalonStateTest, AChangeThatLeavesTheSalonEqualStillReadsTheMonthFiguresAgain) {
    putSalonData();
    signIn();
    keepSalonValues();
    EXPECT_EQ(dataWhen(ownerCurrentMonthCompletedCountProvider, [](int n) { return n > 0; }), 1);
    dataWhen(ownerTeamProvider, [](const auto& l) { return !l.isEmpty(); });
    putCompleted("done2", 50.5, 8);
    for (int i = 0; i < 5; ++i) drainEvents();
    // A copy of the record, compared after the change to show that the document differs while the
    // record does not.
    const SalonModel before = *data(ownerSalonProvider);
    const int listeners = backend().listenerCount();

    backend().resetReadCounts();
    // The blacklist is in the document but plays no part in the record's equality, so followers of
    // the record see no change.
    update("salons/s1", {{"blacklist", firestore::Array{"+212600000009"}}});
    EXPECT_EQ(dataWhen(ownerCurrentMonthCompletedCountProvider, [](int n) { return n == 2; }), 2);
    EXPECT_EQ(dataWhen(ownerCurrentMonthRevenueProvider, [](double v) { return v > 150; }), 200.5);
    EXPECT_EQ(*data(ownerSalonProvider), before);
    // 2 here against 5 after a change of name: the three appointment lists follow the record, and
    // the figures follow the document.
    EXPECT_EQ(backend().readCount("appointments"), 2) << "the two figures only: no query opened again";
    EXPECT_EQ(backend().readCount("salons/s1/teamMembers"), 0);
    // The same number as before, together with no new team read, shows that the open queries went
    // on undisturbed.
    EXPECT_EQ(backend().listenerCount(), listeners);
}

// With no earlier salon to fall back on, the failure has to reach the followers. Shown as an empty
// team or a count of 0, it would look like a salon without data.
TEST_F(SalonStateTest, AFailedSalonBeforeAnyValueFailsItsFollowersWithTheSameError) {
    putSalonData();
    // Set before signing in, as that is what starts the read of the salon; set later, it could
    // miss the first one.
    backend().failNext("salons", "permission-denied");
    signIn();
    keep(ownerTeamProvider);
    keep(ownerCurrentMonthCompletedCountProvider);
    waitUntil([&] { return container.read(ownerTeamProvider).hasError(); });
    // One live list and one single read are checked, as both kinds have to pass the salon's error
    // on.
    for (const auto& error : {container.read(ownerTeamProvider).error(),
                              settled(ownerCurrentMonthCompletedCountProvider).error()}) {
        // Stops before the error is looked into, which would not be possible if there were none.
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), "permission-denied");
    }
}

// Lists built while the identity and the salon still load, as the shell's first screen builds
// them: a failed first read leaves the error alone, with no stand-in list a view could show.
TEST_F(SalonStateTest, AListWhoseFirstReadFailsWhileTheSalonLoadsHasItsErrorAndNoValue) {
    // The salon itself loads well in this test, and it is each list's own first read that fails.
    // The records exist, so an empty list would be a false answer.
    putSalonData();
    put("orders/o1", {{"salonId", "s1"}, {"createdAt", utc(2025, 2, 28)}});
    put("inventory/i1", {{"salonId", "s1"}, {"quantity", 0}});
    put("conversations/u1_s1", {{"ownerId", "s1"}, {"lastMessageAt", utc(2025, 2, 1)}});
    signIn();
    // One failure for each list, all set before the first provider is watched, so that the very
    // first read meets it.
    for (const char* collection : {"orders", "inventory", "conversations", "salons/s1/teamMembers"})
        backend().failNext(collection, "unavailable");
    keep(ownerOrdersProvider);
    keep(ownerInventoryProvider);
    keep(ownerConversationsProvider);
    keep(ownerTeamProvider);
    // A generic lambda, as the providers differ in type. An ASSERT that fails inside it leaves the
    // lambda alone, so the remaining lists are still checked.
    const auto expectOnlyTheError = [&](const auto& provider, const char* name) {
        SCOPED_TRACE(name);
        waitUntil([&] { return container.read(provider).hasError(); });
        const auto value = container.read(provider);
        ASSERT_TRUE(value.hasError());
        EXPECT_EQ(value.error()->code(), "unavailable");
        // An empty list from the time the salon was loading must not stay on as the value beside
        // the error, since a view would show it as "nothing here".
        EXPECT_FALSE(value.hasValue());
    };
    expectOnlyTheError(ownerOrdersProvider, "orders");
    expectOnlyTheError(ownerInventoryProvider, "inventory");
    expectOnlyTheError(ownerConversationsProvider, "conversations");
    expectOnlyTheError(ownerTeamProvider, "team");
}

// The same one level up: the salon read while a kept session is restored, at the program's start.
TEST_F(SalonStateTest, ASalonWhoseFirstReadFailsAsTheSessionIsRestoredFailsItsLists) {
    putSalonData();
    signIn();
    // The owner signs in first so that there is a session to restore. The providers are then
    // watched for the first time after the restart, while the identity is still loading.
    restart();
    // Comes after restart() and before any provider is read, so that the providers find the
    // restarted client.
    auth::Auth::setInstance(client.get());
    backend().failNext("salons", "permission-denied");
    keep(ownerTeamProvider);
    waitUntil([&] { return container.read(ownerTeamProvider).hasError(); });
    const auto salon = container.read(ownerSalonProvider);
    ASSERT_TRUE(salon.hasError());
    // While the session is restored there is no salon yet. That passing state must not be kept as
    // a value once the read has failed.
    EXPECT_FALSE(salon.hasValue()) << "no stand-in \"no salon\" beside the failure";
    const auto team = container.read(ownerTeamProvider);
    ASSERT_TRUE(team.hasError()) << "the team passes for empty";
    EXPECT_EQ(team.error()->code(), "permission-denied");
}

// The counterpart of a failed first read: here a salon was already loaded, so the error sits
// beside the old value and the followers go on with it.
TEST_F(SalonStateTest, AFailedReloadOfTheSalonKeepsItsFollowersOnTheLastSalon) {
    putSalonData();
    signIn();
    keep(ownerTeamProvider);
    dataWhen(ownerTeamProvider, [](const auto& l) { return !l.isEmpty(); });
    // Read without clearing the counts, so the comparison at the end is with this number and not
    // with 0.
    const int teamQueries = backend().readCount("salons/s1/teamMembers");

    backend().failNext("salons", "unavailable");
    // Makes the provider read the salon again, and this second read is the one that meets the
    // failure set above.
    container.invalidate(ownerSalonProvider);
    waitUntil([&] { return container.read(ownerSalonProvider).hasError(); });
    ASSERT_TRUE(container.read(ownerSalonProvider).hasError());
    // Error and value exist together here, and followers that look at the value first see the same
    // salon as before.
    EXPECT_EQ(container.read(ownerSalonProvider).value()->id(), "s1") << "the last salon is kept";
    const auto team = container.read(ownerTeamProvider);
    EXPECT_FALSE(team.hasError());
    EXPECT_EQ(team.valueOr({}).size(), 1);
    // An unchanged count shows that the team list was kept by its running query and not fetched a
    // second time.
    EXPECT_EQ(backend().readCount("salons/s1/teamMembers"), teamQueries) << "the team query went on";
}

// The chosen day belongs to the view: it holds for as long as something watches it and is
// forgotten afterwards, along with the day's query.
TEST_F(SalonStateTest, TheAgendaDateLivesWhileWatchedAndStartsAtNowAgainAfterwards) {
    putSalonData();
    signIn();
    keep(agendaSelectedDateProvider);
    keep(agendaDayAppointmentsProvider);
    EXPECT_EQ(container.read(agendaSelectedDateProvider), clock.now().toLocalTime());
    // A day without appointments, so that the day's list turning empty shows that it followed the
    // new date.
    const QDateTime chosen = QDateTime(QDate(2025, 3, 7), QTime(10, 0), Qt::LocalTime);
    container.set(agendaSelectedDateProvider, chosen);
    dataWhen(agendaDayAppointmentsProvider, [](const auto& l) { return l.isEmpty(); });
    // Counted once the new day's list has arrived, so the query of the first day is already
    // replaced.
    const int listeners = backend().listenerCount();
    ASSERT_GT(listeners, 0);

    // Moves "now" away from the time the date was first read. It shows that the chosen date does
    // not follow the clock, and makes the new start below differ from the first.
    clock.advance(1h);
    for (int i = 0; i < 5; ++i) drainEvents();
    EXPECT_EQ(container.read(agendaSelectedDateProvider), chosen) << "kept while a view watches it";

    releaseAll();
    for (int i = 0; i < 5; ++i) drainEvents();
    EXPECT_FALSE(container.contains(agendaSelectedDateProvider));
    EXPECT_FALSE(container.contains(agendaDayAppointmentsProvider));
    // One listener fewer and no more: whatever else was open, such as the salon's own, outlives
    // the view.
    EXPECT_EQ(backend().listenerCount(), listeners - 1) << "the day's query closed with its list";
    // This read builds the provider anew, so it gives the clock's present time, one hour after the
    // first, and not 7 March.
    EXPECT_EQ(container.read(agendaSelectedDateProvider), clock.now().toLocalTime()) << "now again";
}

}  // namespace
