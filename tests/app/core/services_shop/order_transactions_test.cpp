/*
 * Runs order status changes and returns through DatabaseService against an in-memory recording
 * database, and checks what they do to product stock. Each test stores products and orders with
 * put, which also clears the recorded commits, runs updateOrderStatus or markOrderReturned to its
 * end, then compares the stored documents and the commits made since. Products P, Q and R start
 * from the same stock, so results are stated as differences from it. A parameterised table covers
 * pairs of old and new status; the other tests cover odd order lines, malformed orders, competing
 * writers and returns.
 */
#include "app/core/services/database_service.h"

#include "recording_database.h"

#include <limits>
#include <map>

using firestore::Array;
using firestore::Map;
using firestore::Value;
using namespace testing_support;

namespace {

constexpr int64_t kInitialStock = 10;

// A null product id or quantity leaves its key out of the line, so line(Value(), 1) is a line
// without productId rather than one holding a null.
Map line(const Value& productId, const Value& quantity) {
    Map item{{"name", "Produit"}, {"price", 50}};
    if (!productId.isNull()) item["productId"] = productId;
    if (!quantity.isNull()) item["quantity"] = quantity;
    return item;
}

class OrderTransactionsTest : public RecordingFixture {
protected:
    void SetUp() override {
        for (const char* id : {"P", "Q", "R"}) put(QStringLiteral("products/") + id, {{"salonId", "s1"}, {"stock", kInitialStock}});
    }

    // Stores the whole order again under the same id, so loops that reuse "o1" start each round
    // without the status or return fields of the round before. Stock is not touched: an order
    // stored as "delivered" here never took its units out, and giving them back lifts the stock
    // above its initial value.
    void putOrder(const QString& id, const Value& status, Array items) {
        Map order{{"salonId", "s1"}, {"items", std::move(items)}};
        if (!status.isNull()) order["status"] = status;
        put("orders/" + id, order);
    }
    int64_t stock(const QString& productId) { return field("products/" + productId, "stock").toInteger(); }
    // Each product's change since SetUp.
    std::map<QString, int64_t> stockChanges() {
        // All three products are listed even when unchanged, so one map comparison also proves
        // that a product outside the order did not move.
        return {{"P", stock("P") - kInitialStock}, {"Q", stock("Q") - kInitialStock}, {"R", stock("R") - kInitialStock}};
    }

    DatabaseService m_service;
};

// Increments take a stock past an int (a unit returned onto 2147483647, two orders of 2e9 units
// confirmed): what they store must still read, or the whole products list would fail.
TEST_F(OrderTransactionsTest, StockMovedPastAnIntStillReads) {
    // Held in 64 bits because most + 1, 2147483648, would overflow an int in the expectations
    // below.
    const int64_t most = std::numeric_limits<int>::max();
    put("products/P", {{"salonId", "s1"}, {"stock", most}});
    putOrder("o1", "delivered", {line("P", 1)});
    putOrder("o2", "pending", {line("Q", 2'000'000'000)});
    // The two lines add up to 4,000,000,000, so the sum for one product passes an int before it
    // reaches the stock. With the 2,000,000,000 of o2, Q ends at 10 - 6,000,000,000 =
    // -5,999,999,990.
    putOrder("o3", "pending", {line("Q", 2'000'000'000), line("Q", 2'000'000'000)});
    runTask(m_service.markOrderReturned("o1", {"P"}));
    runTask(m_service.updateOrderStatus("o2", "confirmed"));
    runTask(m_service.updateOrderStatus("o3", "confirmed"));

    EXPECT_EQ(stock("P"), most + 1);
    EXPECT_EQ(stock("Q"), kInitialStock - 6'000'000'000);
    // The raw field was checked above; reading through the model shows that the conversion the
    // products list depends on keeps the full value too.
    EXPECT_EQ(ProductModel::fromFirestore("P", get("products/P")).stock(), most + 1);
    EXPECT_EQ(ProductModel::fromFirestore("Q", get("products/Q")).stock(), kInitialStock - 6'000'000'000);
}

// --- Status changes ---

struct StatusCase {
    // Also becomes the suffix of the generated test name, so it must be unique in the table and
    // hold only letters, digits or underscores.
    const char* name;
    Value from;  // null: no stored status
    const char* to;
    // Must name P, Q and R, zeros included, because it is compared with the full map from
    // stockChanges.
    std::map<QString, int64_t> change;  // per product
};
// GoogleTest finds this overload by argument type and prints the case name on failure instead of
// the bytes of the struct.
void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

class StatusChangeTest : public OrderTransactionsTest, public ::testing::WithParamInterface<StatusCase> {};

// An order holds stock while it is "confirmed" or "delivered". Any other status in the table,
// absent and unknown ones included, counts as not holding it. Units move only when a change
// crosses that line: pending to delivered takes them out, while confirmed to delivered leaves them
// alone.
TEST_P(StatusChangeTest, MovesStockOnlyWhenTheOrderStartsOrStopsHoldingIt) {
    const StatusCase& c = GetParam();
    putOrder("o1", c.from, {line("P", 2), line("Q", 1)});

    runTask(m_service.updateOrderStatus("o1", c.to));

    EXPECT_EQ(stockChanges(), c.change);
    EXPECT_EQ(field("orders/o1", "status"), Value(c.to));
    // One commit: the increments and the status, nothing else of the order.
    ASSERT_EQ(m_backend->commits.size(), 1u);
    const auto& writes = m_backend->commits.front();
    // The order's own write comes last, after the increments. When no stock moves it is the only
    // write, and the loop below runs zero times.
    EXPECT_EQ(writes.back().path, "orders/o1");
    EXPECT_EQ(writes.back().data, (Map{{"status", c.to}}));
    for (size_t i = 0; i + 1 < writes.size(); ++i) {
        ASSERT_EQ(writes[i].data.size(), 1u);
        EXPECT_TRUE(writes[i].data.at("stock").isTransform()) << "stock must move by an increment";
    }
}

// Matches the order used by the table test, 2 of P and 1 of Q; R is in no line and must stay at
// zero.
const std::map<QString, int64_t> kTaken{{"P", -2}, {"Q", -1}, {"R", 0}};
const std::map<QString, int64_t> kGivenBack{{"P", 2}, {"Q", 1}, {"R", 0}};
const std::map<QString, int64_t> kUnchanged{{"P", 0}, {"Q", 0}, {"R", 0}};

INSTANTIATE_TEST_SUITE_P(
    Table, StatusChangeTest,
    ::testing::Values(StatusCase{"PendingToConfirmed", "pending", "confirmed", kTaken},
                      StatusCase{"PendingToDelivered", "pending", "delivered", kTaken},
                      StatusCase{"CancelledToConfirmed", "cancelled", "confirmed", kTaken},
                      StatusCase{"AbsentToConfirmed", Value(), "confirmed", kTaken},
                      StatusCase{"UnknownToDelivered", "en attente", "delivered", kTaken},
                      StatusCase{"ConfirmedToCancelled", "confirmed", "cancelled", kGivenBack},
                      StatusCase{"DeliveredToPending", "delivered", "pending", kGivenBack},
                      StatusCase{"ConfirmedToUnknown", "confirmed", "archived", kGivenBack},
                      StatusCase{"ConfirmedToDelivered", "confirmed", "delivered", kUnchanged},
                      StatusCase{"DeliveredToConfirmed", "delivered", "confirmed", kUnchanged},
                      StatusCase{"PendingToCancelled", "pending", "cancelled", kUnchanged},
                      StatusCase{"AbsentToCancelled", Value(), "cancelled", kUnchanged}),
    [](const auto& info) { return std::string(info.param.name); });

// putOrder clears the commits, so each round is judged alone. The "confirmed" round matters most:
// applying that status twice would take the same units out twice.
TEST_F(OrderTransactionsTest, SettingTheStatusAnOrderHasWritesNothing) {
    for (const char* status : {"pending", "confirmed", "cancelled"}) {
        putOrder("o1", status, {line("P", 2)});
        runTask(m_service.updateOrderStatus("o1", status));
        EXPECT_TRUE(m_backend->commits.empty()) << status;
    }
    EXPECT_EQ(stock("P"), kInitialStock);
}

TEST_F(OrderTransactionsTest, AMissingOrderWritesNothingAndRaisesNothing) {
    EXPECT_NO_THROW(runTask(m_service.updateOrderStatus("nope", "confirmed")));
    EXPECT_NO_THROW(runTask(m_service.markOrderReturned("nope", {"P"})));
    EXPECT_TRUE(m_backend->commits.empty());
}

TEST_F(OrderTransactionsTest, LinesOfOneProductMoveTheSumOfTheirQuantitiesBothWays) {
    putOrder("o1", "pending", {line("P", 2), line("Q", 1), line("P", 3)});

    runTask(m_service.updateOrderStatus("o1", "confirmed"));
    EXPECT_EQ(stock("P"), kInitialStock - 5);
    EXPECT_EQ(stock("Q"), kInitialStock - 1);
    // One increment per product, not one per line.
    EXPECT_EQ(m_backend->writtenPaths(), (QStringList{"products/P", "products/Q", "orders/o1"}));

    // The order is now stored as confirmed, so cancelling reads the same lines again and gives
    // back the same sums, 5 of P and 1 of Q.
    runTask(m_service.updateOrderStatus("o1", "cancelled"));
    EXPECT_EQ(stock("P"), kInitialStock);
    EXPECT_EQ(stock("Q"), kInitialStock);
}

TEST_F(OrderTransactionsTest, LinesThatCannotMoveStockAreSkippedAndTheOthersStillMove) {
    // This is the document that joining "products/" to the id "Q/variants/v1" would reach. It
    // exists, so a service that joined them blindly would visibly lower its stock.
    put("products/Q/variants/v1", {{"stock", kInitialStock}});
    // Only the last line may move stock. The others name a product without a document, no usable
    // product id, a zero or absent quantity, a negative quantity that would raise the stock, and
    // an id with a slash. 2.7 units of P count as 2.
    putOrder("o1", "pending",
             {line("deleted", 4), line("", 1), line(Value(), 1), line("Q", 0), line("Q", Value()),
              line("R", -1), line("Q/variants/v1", 1), line("P", 2.7)});

    runTask(m_service.updateOrderStatus("o1", "confirmed"));
    // An id with a slash names no product, not a document below one.
    EXPECT_EQ(field("products/Q/variants/v1", "stock"), Value(kInitialStock));

    // A real quantity is cut toward zero; the deleted product is not recreated.
    EXPECT_EQ(stockChanges(), (std::map<QString, int64_t>{{"P", -2}, {"Q", 0}, {"R", 0}}));
    EXPECT_FALSE(exists("products/deleted"));
    EXPECT_EQ(field("orders/o1", "status"), Value("confirmed"));
}

TEST_F(OrderTransactionsTest, StockMayGoBelowZero) {
    // 13 units against a stock of 10 leave -3: the change is neither refused nor cut off at zero.
    putOrder("o1", "pending", {line("P", kInitialStock + 3)});
    runTask(m_service.updateOrderStatus("o1", "delivered"));
    EXPECT_EQ(stock("P"), -3);
}

// Unlike the skipped lines above, values of the wrong type stop the whole change. In the first
// case a valid line for P precedes the bad one, so the unchanged stock also shows that nothing was
// applied halfway.
TEST_F(OrderTransactionsTest, AMalformedOrderFailsTheTransactionWithoutWriting) {
    const struct {
        const char* name;
        Value status;
        Array items;
    } cases[] = {
        {"line not a map", "pending", {line("P", 1), Value("P")}},
        {"product id not a text", "pending", {line(42, 1)}},
        {"quantity not a number", "pending", {line("P", "2")}},
        {"status not a text", 1, {line("P", 1)}},
    };
    for (const auto& c : cases) {
        putOrder("o1", c.status, c.items);
        EXPECT_THROW(runTask(m_service.updateOrderStatus("o1", "confirmed")), async::CloudError) << c.name;
        EXPECT_TRUE(m_backend->commits.empty()) << c.name;
    }
    EXPECT_EQ(stock("P"), kInitialStock);
}

// Going from pending to cancelled moves no units, so the text that would fail a confirmation is
// never looked at and a malformed order can still be cancelled.
TEST_F(OrderTransactionsTest, LinesAreNotExaminedWhenNoStockMoves) {
    putOrder("o1", "pending", {Value("not a line")});
    runTask(m_service.updateOrderStatus("o1", "cancelled"));
    EXPECT_EQ(field("orders/o1", "status"), Value("cancelled"));
}

// --- Concurrency ---

TEST_F(OrderTransactionsTest, AnIncrementByAnotherWriterDuringTheTransactionIsKept) {
    putOrder("o1", "pending", {line("P", 2)});
    // Another client sells 5 units right after the transaction read the product.
    m_backend->afterRead["products/P"] = [this] {
        // Commits straight to the embedded backend, so this write is neither recorded nor passed
        // through the hooks. The stock goes from 10 to 5 and then to 3; writing back a computed 8
        // would lose the other client's sale.
        m_backend->inner().commit({{firestore::Write::Kind::Update, "products/P",
                                    {{"stock", firestore::FieldValue::increment(int64_t(-5))}}}});
    };

    runTask(m_service.updateOrderStatus("o1", "confirmed"));

    EXPECT_EQ(stock("P"), kInitialStock - 5 - 2);
    EXPECT_EQ(field("orders/o1", "status"), Value("confirmed"));
}

TEST_F(OrderTransactionsTest, ConcurrentStatusChangesOfOrdersOfOneProductAllCount) {
    putOrder("o1", "pending", {line("P", 2)});
    putOrder("o2", "pending", {line("P", 3), line("Q", 1)});
    putOrder("o3", "confirmed", {line("P", 4)});

    // All three start before any finishes.
    auto first = m_service.updateOrderStatus("o1", "confirmed");
    auto second = m_service.updateOrderStatus("o2", "delivered");
    auto third = m_service.updateOrderStatus("o3", "cancelled");
    runTask(std::move(first));
    runTask(std::move(second));
    runTask(std::move(third));

    // 10 - 2 - 3 + 4 = 9: two orders take units out, and the cancelled one, which was confirmed,
    // gives its 4 back.
    EXPECT_EQ(stock("P"), kInitialStock - 2 - 3 + 4);
    EXPECT_EQ(stock("Q"), kInitialStock - 1);
}

// --- Returns ---

TEST_F(OrderTransactionsTest, ReturningADeliveredOrderGivesBackTheReturnedProductsAndCancelsIt) {
    putOrder("o1", "delivered", {line("P", 2), line("Q", 1), line("P", 1)});

    runTask(m_service.markOrderReturned("o1", {"P"}));

    EXPECT_EQ(stockChanges(), (std::map<QString, int64_t>{{"P", 3}, {"Q", 0}, {"R", 0}}));
    const Map order = get("orders/o1");
    EXPECT_EQ(order.at("status"), Value("cancelled"));
    EXPECT_EQ(order.at("returnedItemIds"), Value(Array{"P"}));
    EXPECT_TRUE(order.at("returnedAt").isTimestamp()) << "the server's time of the return";
}

TEST_F(OrderTransactionsTest, AReturnOfNoOrderedProductCancelsWithoutStockAndKeepsTheIdsAsPassed) {
    // R is a real product that the order lacks, and X has no document at all. The repeated R must
    // survive in returnedItemIds, so the list is stored neither filtered nor deduplicated.
    for (const QStringList& ids : {QStringList{}, QStringList{"R", "X", "R"}}) {
        putOrder("o1", "delivered", {line("P", 2)});
        runTask(m_service.markOrderReturned("o1", ids));
        EXPECT_EQ(field("orders/o1", "status"), Value("cancelled"));
        EXPECT_EQ(field("orders/o1", "returnedItemIds"), Value(Array(ids.begin(), ids.end())));
    }
    EXPECT_EQ(stockChanges(), (std::map<QString, int64_t>{{"P", 0}, {"Q", 0}, {"R", 0}}));
}

// Even a confirmed order, which holds stock, is left as it is. The call raises nothing, so a
// caller cannot tell from it that no return took place.
TEST_F(OrderTransactionsTest, OnlyADeliveredOrderCanBeReturned) {
    for (const Value& status : {Value("confirmed"), Value("pending"), Value("cancelled"), Value()}) {
        putOrder("o1", status, {line("P", 2)});
        runTask(m_service.markOrderReturned("o1", {"P"}));
        EXPECT_TRUE(m_backend->commits.empty());
        EXPECT_FALSE(get("orders/o1").contains("returnedAt"));
    }
    EXPECT_EQ(stock("P"), kInitialStock);
}

TEST_F(OrderTransactionsTest, AReturnedOrderConfirmedAgainTakesItsUnitsOutAgain) {
    putOrder("o1", "pending", {line("P", 2)});
    runTask(m_service.updateOrderStatus("o1", "delivered"));
    runTask(m_service.markOrderReturned("o1", {"P"}));
    EXPECT_EQ(stock("P"), kInitialStock);

    // The return left the order cancelled, which holds no stock, so confirming it counts as a
    // fresh start: P goes 10, 8, 10 and then 8 again.
    runTask(m_service.updateOrderStatus("o1", "confirmed"));
    EXPECT_EQ(stock("P"), kInitialStock - 2);
}

}  // namespace
