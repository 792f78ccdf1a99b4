// The stock screen's plus and minus: an increment of the stored quantity in a transaction that
// never takes it below 0, so quick presses and changes made elsewhere all count.

#include "app/core/services/database_service.h"
#include "platform/async/cloud_error.h"

#include "recording_database.h"

using firestore::Value;
using namespace testing_support;

namespace {

class InventoryStepsTest : public RecordingFixture {
protected:
    void putItem(int64_t quantity) { put("inventory/i1", {{"salonId", "s1"}, {"name", "Gants"}, {"quantity", quantity}}); }
    int64_t quantity() { return field("inventory/i1", "quantity").toInteger(); }
    bool step(int by) { return runTask(m_service.stepInventoryQuantity("i1", by)); }

    DatabaseService m_service;
};

struct StepCase {
    const char* name;
    int64_t stored;
    int step;
    int64_t after;
    bool applied;
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class InventoryStepTable : public InventoryStepsTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(InventoryStepTable, MovesTheStoredQuantityByAnIncrementAndNeverBelowZero) {
    const StepCase& c = GetParam();
    putItem(c.stored);
    EXPECT_EQ(step(c.step), c.applied);
    EXPECT_EQ(quantity(), c.after);
    if (!c.applied) {
        EXPECT_TRUE(m_backend->commits.empty()) << "a refused step writes nothing";
        return;
    }
    ASSERT_EQ(m_backend->commits.size(), 1u);
    ASSERT_EQ(m_backend->commits.front().size(), 1u);
    const auto& write = m_backend->commits.front().front();
    EXPECT_EQ(write.data.size(), 1u) << "only the quantity";
    EXPECT_TRUE(write.data.at("quantity").isTransform()) << "an increment, never a computed value";
}

INSTANTIATE_TEST_SUITE_P(Table, InventoryStepTable,
                         ::testing::Values(StepCase{"PlusFromZero", 0, 1, 1, true},
                                           StepCase{"MinusToZero", 1, -1, 0, true},
                                           StepCase{"MinusAtZero", 0, -1, 0, false},
                                           StepCase{"PlusFromBelowZero", -2, 1, -1, true},
                                           StepCase{"MinusBelowZero", -2, -1, -2, false},
                                           StepCase{"PlusOnALargeStock", 40, 1, 41, true},
                                           // past an int the item's reader would refuse the quantity
                                           StepCase{"PlusAtTheLargestInt", 2147483647, 1, 2147483647, false},
                                           StepCase{"MinusFromTheLargestInt", 2147483647, -1, 2147483646, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InventoryStepsTest, TwoQuickPressesBothCount) {
    putItem(3);
    // Both start before either finishes, as two clicks before the list comes back.
    auto first = m_service.stepInventoryQuantity("i1", 1);
    auto second = m_service.stepInventoryQuantity("i1", 1);
    EXPECT_TRUE(runTask(std::move(first)));
    EXPECT_TRUE(runTask(std::move(second)));
    EXPECT_EQ(quantity(), 5);
}

TEST_F(InventoryStepsTest, AChangeMadeElsewhereMeanwhileIsKept) {
    putItem(3);
    // Another device adds 10 right after the step read the item.
    m_backend->afterRead["inventory/i1"] = [this] {
        m_backend->inner().commit(
            {{firestore::Write::Kind::Update, "inventory/i1", {{"quantity", firestore::FieldValue::increment(int64_t(10))}}}});
    };
    EXPECT_TRUE(step(-1));
    EXPECT_EQ(quantity(), 3 + 10 - 1);
}

TEST_F(InventoryStepsTest, TheLastUnitTakenElsewhereMeanwhileStopsTheMinus) {
    putItem(1);
    // Another device takes the last unit right after the step read it as 1: the step runs again
    // on the stored 0 and writes nothing.
    m_backend->afterRead["inventory/i1"] = [this] {
        m_backend->inner().commit({{firestore::Write::Kind::Update, "inventory/i1", {{"quantity", int64_t(0)}}}});
        m_backend->commits.clear();
    };
    EXPECT_FALSE(step(-1));
    EXPECT_EQ(quantity(), 0);
    EXPECT_TRUE(m_backend->commits.empty());
}

TEST_F(InventoryStepsTest, TwoQuickMinusPressesOnTheLastUnitTakeItOnce) {
    putItem(1);
    auto first = m_service.stepInventoryQuantity("i1", -1);
    auto second = m_service.stepInventoryQuantity("i1", -1);
    const bool a = runTask(std::move(first));
    const bool b = runTask(std::move(second));
    EXPECT_NE(a, b) << "exactly one of them takes the unit";
    EXPECT_EQ(quantity(), 0);
}

TEST_F(InventoryStepsTest, AMissingItemFailsWithNotFound) {
    try {
        runTask(m_service.stepInventoryQuantity("gone", 1));
        FAIL() << "no failure";
    } catch (const async::CloudError& e) {
        EXPECT_EQ(e.code(), "not-found");
    }
    EXPECT_TRUE(m_backend->commits.empty());
}

}  // namespace
