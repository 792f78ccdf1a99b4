/*
 * Exercises the product, stock and order calls of the database service against a recording
 * backend. Tests seed documents with `put`, open a live list through `StreamProbe`, then write
 * through the service and wait for the next delivery. `waitFor` takes the total number of
 * deliveries so far, so the first wait has to come before the write whose effect is the second
 * delivery. Single writes run through `runTask` and are checked on the stored document with `get`,
 * `field` or `exists`.
 */
#include "app/core/services/database_service.h"

#include "app/core/services/database_test_support.h"
#include "recording_database.h"

using firestore::Map;
using firestore::Value;
using namespace testing_support;

namespace {

class ShopListsTest : public RecordingFixture {
protected:
    DatabaseService m_service;
};

// --- Products ---

TEST_F(ShopListsTest, ProductsAreTheSalonsNewestFirstAndFollowChanges) {
    // Seeded in neither date nor id order, so only a sort by `createdAt`, newest first, gives new,
    // mid, old. The s2 product shares mid's date, which leaves the salon filter as the one thing
    // keeping it out.
    put("products/old", {{"salonId", "s1"}, {"createdAt", utc(2026, 1, 1)}});
    put("products/new", {{"salonId", "s1"}, {"createdAt", utc(2026, 3, 1)}});
    put("products/mid", {{"salonId", "s1"}, {"createdAt", utc(2026, 2, 1)}});
    put("products/other", {{"salonId", "s2"}, {"createdAt", utc(2026, 2, 1)}});

    StreamProbe probe(m_service.getProducts("s1"));
    probe.waitFor(1);
    EXPECT_EQ(ids(probe.value()), (QStringList{"new", "mid", "old"}));

    runTask(m_service.deleteProduct("mid"));
    probe.waitFor(2);
    EXPECT_EQ(ids(probe.value()), (QStringList{"new", "old"}));
}

TEST_F(ShopListsTest, AProductThatCannotBeReadFailsTheListUntilItIsRepaired) {
    // The salon matches, so the product belongs to the list, but its price is text where a number
    // is expected. One such document fails the whole delivery instead of being left out.
    put("products/p1", {{"salonId", "s1"}, {"price", "cher"}});
    StreamProbe probe(m_service.getProducts("s1"));
    probe.waitFor(1);
    EXPECT_TRUE(probe.failed());

    // The failure does not end the stream: the same probe must receive a good list once the price
    // is a number.
    runTask(m_service.updateProduct("p1", {{"price", 30}}));
    probe.waitFor(2);
    ASSERT_FALSE(probe.failed());
    EXPECT_EQ(probe.value().front().price(), 30.0);
}

TEST_F(ShopListsTest, AddingAProductStoresItsMapUnderTheReturnedId) {
    ProductModel::Fields fields;
    fields.salonId = "s1";
    fields.name = "Shampoing";
    fields.price = 45.5;
    fields.stock = 7;
    fields.createdAt = QDateTime(QDate(2026, 2, 3), QTime(10, 0), Qt::UTC);
    const ProductModel product(fields);

    const QString id = runTask(m_service.addProduct(product));

    ASSERT_FALSE(id.isEmpty());
    // Compares whole maps, so a field that is lost, added or altered on the way to the store shows
    // up.
    EXPECT_EQ(get("products/" + id), product.toMap());
}

TEST_F(ShopListsTest, UpdatingAProductWritesOnlyTheGivenKeysAndNeedsTheProduct) {
    put("products/p1", {{"salonId", "s1"}, {"name", "Gel"}, {"stock", 3}, {"createdAt", utc(2026, 1, 1)}});

    runTask(m_service.updateProduct("p1", {{"name", "Gel fort"}, {"stock", 8}}));
    // The salon and the creation date were not among the given keys and must survive the update.
    EXPECT_EQ(get("products/p1"),
              (Map{{"salonId", "s1"}, {"name", "Gel fort"}, {"stock", 8}, {"createdAt", utc(2026, 1, 1)}}));

    try {
        runTask(m_service.updateProduct("missing", {{"name", "x"}}));
        FAIL() << "an update of a missing product must fail";
    } catch (const async::CloudError& e) {
        EXPECT_EQ(e.code(), "not-found");
    }
    // A failed update must not leave a new, partial document behind. Deleting a missing product,
    // by contrast, is accepted silently.
    EXPECT_FALSE(exists("products/missing"));
    EXPECT_NO_THROW(runTask(m_service.deleteProduct("missing")));
}

// --- Stock items ---

TEST_F(ShopListsTest, StockItemsAreSortedByCharacterCode) {
    for (const char* name : {"beta", "Éclat", "Zeta", "alpha", "Argan"})
        put(QStringLiteral("inventory/") + name, {{"salonId", "s1"}, {"name", name}});
    // Its name would sort first, so a missing salon filter shows at once.
    put("inventory/other", {{"salonId", "s2"}, {"name", "Aaa"}});

    StreamProbe probe(m_service.getInventory("s1"));
    probe.waitFor(1);

    QStringList names;
    for (const InventoryModel& item : probe.value()) names << item.name();
    // Capitals before small letters, an accented capital after both.
    EXPECT_EQ(names, (QStringList{"Argan", "Zeta", "alpha", "beta", "Éclat"}));
}

TEST_F(ShopListsTest, StockItemsAreAddedAndTheirQuantityChanged) {
    InventoryModel::Fields fields;
    fields.salonId = "s1";
    fields.name = "Gants";
    fields.quantity = 4;
    fields.createdAt = QDateTime(QDate(2026, 2, 3), QTime(10, 0), Qt::UTC);
    const InventoryModel item(fields);

    runTask(m_service.addInventoryItem(item));
    ASSERT_EQ(m_backend->commits.size(), 1u);
    // The new item's path is taken from the recorded commit, since the test gets no id from the
    // call.
    const QString path = m_backend->commits.front().front().path;
    EXPECT_TRUE(path.startsWith("inventory/"));
    EXPECT_EQ(get(path), item.toMap());
    EXPECT_FALSE(get(path).contains("price")) << "no price, no key";

    // Drops the collection from the path: "inventory/abc" gives "abc", the bare id the service
    // expects.
    runTask(m_service.updateInventoryItem(path.section('/', 1), {{"quantity", 5}}));
    EXPECT_EQ(field(path, "quantity"), Value(5));
    EXPECT_EQ(field(path, "name"), Value("Gants"));
}

// --- Orders ---

TEST_F(ShopListsTest, OrdersSinceACutOffOrAllOfThemNewestFirst) {
    const QDateTime cutoff(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    // The cut-off is inclusive: an order at exactly 12:00 stays in the recent list, one at 11:59
    // drops out. Without a cut-off the salon's three orders are listed.
    put("orders/before", {{"salonId", "s1"}, {"createdAt", utc(2026, 3, 1, 11, 59)}});
    put("orders/at", {{"salonId", "s1"}, {"createdAt", Value(firestore::Timestamp::fromDateTime(cutoff))}});
    put("orders/after", {{"salonId", "s1"}, {"createdAt", utc(2026, 3, 5)}});
    put("orders/elsewhere", {{"salonId", "s2"}, {"createdAt", utc(2026, 3, 5)}});

    StreamProbe recent(m_service.getSalonOrders("s1", cutoff));
    StreamProbe all(m_service.getSalonOrders("s1", std::nullopt));
    recent.waitFor(1);
    all.waitFor(1);

    EXPECT_EQ(ids(recent.value()), (QStringList{"after", "at"}));
    EXPECT_EQ(ids(all.value()), (QStringList{"after", "at", "before"}));
}

TEST_F(ShopListsTest, AStatusChangeReachesTheOrdersList) {
    put("orders/o1", {{"salonId", "s1"}, {"status", "pending"}, {"createdAt", utc(2026, 3, 5)}});
    StreamProbe probe(m_service.getSalonOrders("s1", std::nullopt));
    // Takes the delivery with the pending order first, so that the second one can only come from
    // the status change.
    probe.waitFor(1);

    runTask(m_service.updateOrderStatus("o1", "confirmed"));
    probe.waitFor(2);
    EXPECT_EQ(probe.value().front().status(), "confirmed");
}

}  // namespace
