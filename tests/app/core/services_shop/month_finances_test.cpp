/*
 * Checks that loadMonthFinances adds up the completed appointments of one salon in one month,
 * lists that month's charges newest first, and passes on a failed read. Each test seeds records
 * that differ from the wanted ones in a single respect, so a missing filter shows in the result.
 */
#include "app/core/services/month_finances.h"

#include "app/core/services/database_test_support.h"
#include "recording_database.h"

using namespace testing_support;

namespace {

class MonthFinancesTest : public RecordingFixture {
protected:
    // The creation date is the same for every appointment and lies outside the months asked for,
    // so only dateTime can place one in its month.
    void putAppointment(const QString& id, const QString& salon, const QString& status, double price,
                        const firestore::Timestamp& at) {
        put("appointments/" + id,
            {{"salonId", salon}, {"status", status}, {"price", price}, {"dateTime", at}, {"createdAt", utc(2026, 1, 1)}});
    }
    // The month and year fields decide where a charge belongs; the creation time only sets the
    // order. The "april" charge below is created in March and must still be left out.
    void putCharge(const QString& id, const QString& salon, int month, int year, const firestore::Timestamp& created) {
        put("charges/" + id, {{"salonId", salon},
                              {"label", id},
                              {"amount", 100},
                              {"month", month},
                              {"year", year},
                              {"createdAt", created}});
    }
};

TEST_F(MonthFinancesTest, ReadsTheMonthsCompletedRevenueAndItsChargesNewestFirst) {
    // This and the next one sit at the two ends of March and give 150 + 50.5 = 200.5. Any wrongly
    // counted appointment would add 999.
    putAppointment("first", "s1", "completed", 150, utc(2026, 3, 1));
    putAppointment("last", "s1", "completed", 50.5, utc(2026, 3, 31, 23, 59));
    putAppointment("april", "s1", "completed", 999, utc(2026, 4, 1));
    putAppointment("february", "s1", "completed", 999, utc(2026, 2, 28, 23, 59));
    putAppointment("cancelled", "s1", "cancelled", 999, utc(2026, 3, 10));
    putAppointment("upcoming", "s1", "upcoming", 999, utc(2026, 3, 10));
    putAppointment("other", "s2", "completed", 999, utc(2026, 3, 10));
    putCharge("older", "s1", 3, 2026, utc(2026, 3, 2));
    putCharge("newer", "s1", 3, 2026, utc(2026, 3, 9));
    putCharge("lastYear", "s1", 3, 2025, utc(2025, 3, 2));
    putCharge("april", "s1", 4, 2026, utc(2026, 3, 2));
    putCharge("elsewhere", "s2", 3, 2026, utc(2026, 3, 2));

    const MonthFinances march = runTask(loadMonthFinances("s1", {2026, 3}));
    EXPECT_EQ(march.revenue, 200.5);
    EXPECT_EQ(ids(march.charges), (QStringList{"newer", "older"}));

    const MonthFinances empty = runTask(loadMonthFinances("s1", {2026, 5}));
    EXPECT_EQ(empty.revenue, 0);
    EXPECT_TRUE(empty.charges.isEmpty());
}

TEST_F(MonthFinancesTest, AFailedReadFailsTheLoad) {
    for (const char* collection : {"appointments", "charges"}) {
        // Fails one read per pass, so an error in either collection must reach the caller instead
        // of showing as a zero or an empty list.
        m_backend->inner().failNext(collection, "unavailable");
        try {
            runTask(loadMonthFinances("s1", {2026, 3}));
            ADD_FAILURE() << collection << ": the load succeeded";
        } catch (const async::CloudError& e) {
            EXPECT_EQ(e.code(), "unavailable") << collection;
        }
    }
}

}  // namespace
