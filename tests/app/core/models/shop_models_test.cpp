/*
 * Reads stored shop documents into product, stock item and order models, and writes products and
 * stock items back to maps. product(), item() and order() each build a complete valid document,
 * and most tests change one key of it through with(), so a failure points at that key. Good values
 * are compared through the getters or toMap(); bad ones go to expectRejected() with the name of
 * the key at fault. The fixture installs a fake clock, which makes a defaulted creation time
 * exactly comparable. The last test needs no clock because its documents carry createdAt, but it
 * fixes the device zone instead.
 */
#include "app/core/models/inventory_model.h"
#include "app/core/models/order_model.h"
#include "app/core/models/product_model.h"

#include "model_test_support.h"
#include "platform/async/fake_clock.h"
#include "support/device_zone.h"

using firestore::Array;
using firestore::Map;
using firestore::Value;
using namespace model_test;

namespace {

// The 7 is nanoseconds, finer than the milliseconds a QDateTime holds, so a round trip passing
// through QDateTime alone would lose it and fail the map comparison.
const firestore::Timestamp kCreated = stamp(2025, 2, 1, 12, 0, 7);

// Conversions take "now" from the application clock for an absent createdAt.
class ShopRecords : public testing::Test {
protected:
    // Must stay declared before m_scoped, which is built from it; members are destroyed in reverse
    // order, so the scope also ends while the clock still exists.
    async::FakeClock m_clock{QDateTime(QDate(2025, 2, 3), QTime(10, 0), Qt::UTC)};
    async::ScopedClock m_scoped{m_clock};
};

// Values differ from the model's defaults where the next test shows one (isActive false against
// true, threshold 3 against 5, cities against pickup), so a key that was ignored while reading
// shows up in the round trip.
Map product() {
    return {
        {"salonId", "salon-1"},
        {"name", "Huile d'argan"},
        {"description", "50 ml"},
        {"price", 120.5},
        {"images", Array{"p1.jpg"}},
        {"category", "Soins"},
        {"stock", 8},
        {"lowStockThreshold", 3},
        {"deliveryType", "cities"},
        {"deliveryCities", Array{"Rabat", "Salé"}},
        {"deliveryFee", 20.0},
        {"deliveryDays", 2},
        {"isActive", false},
        {"createdAt", kCreated},
    };
}

// Three defaults are neither zero nor empty: a threshold of 5, pickup as delivery type, and
// active. A product without isActive therefore counts as active.
TEST_F(ShopRecords, AnEmptyProductTakesTheDefaults) {
    const ProductModel p = ProductModel::fromFirestore("p1", {});
    EXPECT_EQ(p.price(), 0.0);
    EXPECT_EQ(p.stock(), 0);
    EXPECT_EQ(p.lowStockThreshold(), 5);
    EXPECT_EQ(p.deliveryType(), QStringLiteral("pickup"));
    EXPECT_EQ(p.deliveryDays(), 0);
    EXPECT_TRUE(p.isActive());
    // Exact equality holds only because the fake clock stands still between the conversion and
    // this call.
    EXPECT_EQ(p.createdAt(), m_clock.now());
    EXPECT_TRUE(p.images().isEmpty() && p.deliveryCities().isEmpty() && p.name().isEmpty());
}

TEST_F(ShopRecords, ProductCountsAreCutTowardZeroAndPricesAreReals) {
    // Fractions are dropped, not floored: -1.5 gives -1, where floor would give -2. The last two
    // stock rows, 2^40 and -3,000,000,000, lie outside a 32-bit int and must come through
    // unchanged.
    const struct {
        const char* key;
        Value stored;
        int64_t expected;
    } counts[] = {{"stock", 4.9, 4},          {"stock", -1.5, -1},        {"stock", 7, 7},
                  {"lowStockThreshold", 2.7, 2}, {"deliveryDays", 3.0, 3},
                  // Orders move the stock by increments, past an int: it reads the store's whole range.
                  {"stock", int64_t(1) << 40, int64_t(1) << 40}, {"stock", -3e9, -3'000'000'000}};
    for (const auto& c : counts) {
        // Going through toMap() lets one loop look up the result by key instead of needing a
        // getter for each row.
        const Map fields = ProductModel::fromFirestore("p", with(product(), c.key, c.stored)).toMap();
        EXPECT_EQ(fields.at(c.key), Value(c.expected)) << c.key;
    }
    // An integer in the store is accepted for a price and widened to a real.
    EXPECT_EQ(ProductModel::fromFirestore("p", with(product(), "price", 25)).price(), 25.0);
}

TEST_F(ShopRecords, ProductRejectsValuesOfAnotherType) {
    // 1e19 is a number like the accepted 4.9, but it exceeds the int64 maximum of about 9.22e18,
    // so there is no count to cut it to. A null inside the images list is rejected as well, and 1
    // does not pass for a boolean.
    const BadValue cases[] = {{"price", "25"},          {"stock", "8"},           {"stock", 1e19},
                              {"images", Array{nullptr}}, {"deliveryCities", "Rabat"}, {"isActive", 1},
                              {"createdAt", "hier"},    {"name", Map{}}};
    for (const BadValue& c : cases) {
        expectRejected([&] { ProductModel::fromFirestore("p", with(product(), c.key, c.value)); }, c.key);
    }
}

TEST_F(ShopRecords, ProductToMapGivesBackTheFourteenKeys) {
    Map doc = product();
    doc["unknown"] = "not held";
    const Map out = ProductModel::fromFirestore("p1", doc).toMap();
    EXPECT_EQ(out, product());  // createdAt as a timestamp to the nanosecond, no id, no unknown key
    // Guards product() itself: a key missing from both the helper and toMap() would leave the
    // comparison above passing.
    EXPECT_EQ(out.size(), 14u);
}

// The price is the integer 35 although the model gives it back as a real, so the round trip test
// has to replace it with 35.0 before comparing.
Map item() { return {{"salonId", "salon-1"}, {"name", "Shampoing"}, {"quantity", 4}, {"minQuantity", 1},
                     {"unit", "flacon"}, {"category", "Produit"}, {"price", 35}, {"createdAt", kCreated}}; }

TEST_F(ShopRecords, StockItemDefaultsAndItsIntegerOnlyQuantities) {
    const InventoryModel i = InventoryModel::fromFirestore("i1", {});
    EXPECT_EQ(i.category(), QStringLiteral("Produit"));
    EXPECT_EQ(i.quantity(), 0);
    EXPECT_EQ(i.minQuantity(), 2);
    EXPECT_EQ(i.unit(), QString::fromUtf8("unité"));
    // An absent price stays absent instead of becoming 0, unlike a product's price.
    EXPECT_FALSE(i.price());
    EXPECT_EQ(i.createdAt(), m_clock.now());
    EXPECT_EQ(InventoryModel::fromFirestore("i1", item()).price(), 35.0);
    // Even the whole number 3.0 is refused here because it is stored as a real, whereas a
    // product's stock would take it as 3.
    for (const char* key : {"quantity", "minQuantity"}) {
        expectRejected([&] { InventoryModel::fromFirestore("i", with(item(), key, 3.0)); }, key);
    }
    expectRejected([&] { InventoryModel::fromFirestore("i", with(item(), "price", "35")); }, "price");
    expectRejected([&] { InventoryModel::fromFirestore("i", with(item(), "unit", 1)); }, "unit");
}

TEST_F(ShopRecords, StockItemToMapWritesPriceOnlyWhenItHasOne) {
    Map expected = item();
    expected["price"] = 35.0;
    EXPECT_EQ(InventoryModel::fromFirestore("i1", item()).toMap(), expected);
    Map noPrice = item();
    noPrice.erase("price");
    EXPECT_EQ(InventoryModel::fromFirestore("i1", noPrice).toMap(), noPrice);
}

// Integers and reals are mixed on purpose (price 120, quantity 2.0), and the second line has only
// a productId so that the defaults of a line are exercised too.
Map order() {
    return {
        {"salonId", "salon-1"},
        {"clientId", "c1"},
        {"clientName", "Sara"},
        {"clientPhone", "+212600000000"},
        {"clientAddress", "5 av. Hassan II"},
        {"items", Array{Map{{"productId", "p1"}, {"name", "Huile"}, {"price", 120}, {"quantity", 2.0},
                            {"imageUrl", "p1.jpg"}},
                        Map{{"productId", "p2"}}}},
        {"totalPrice", 240},
        {"deliveryFee", 20.0},
        {"deliveryMethod", "delivery"},
        {"paymentMethod", "card"},
        {"paymentStatus", "paid"},
        {"paymentAmount", 260},
        {"paymentIntentId", "pi_1"},
        {"status", "confirmed"},
        {"createdAt", kCreated},
    };
}

TEST_F(ShopRecords, AnEmptyOrderIsAPendingCashPickupWithoutLines) {
    const OrderModel o = OrderModel::fromFirestore("o1", {});
    EXPECT_EQ(o.paymentMethod(), QStringLiteral("cod"));
    EXPECT_EQ(o.status(), QStringLiteral("pending"));
    EXPECT_EQ(o.deliveryMethod(), QStringLiteral("pickup"));
    // The label is derived from the delivery method, so the pickup default also decides this text.
    EXPECT_EQ(o.deliveryLabel(), QStringLiteral("Retrait au salon"));
    EXPECT_TRUE(o.items().isEmpty());
    EXPECT_EQ(o.totalPrice(), 0.0);
    EXPECT_FALSE(o.clientAddress() || o.paymentStatus());
    EXPECT_EQ(o.createdAt(), m_clock.now());
}

TEST_F(ShopRecords, OrderReadsItsLinesInStoredOrder) {
    const OrderModel o = OrderModel::fromFirestore("o1", order());
    ASSERT_EQ(o.items().size(), 2);
    // The stored line has an imageUrl that the expected item does not mention; the key is type
    // checked on reading but not kept.
    EXPECT_EQ(o.items()[0], OrderItem({.productId = "p1", .name = "Huile", .price = 120.0, .quantity = 2}));
    EXPECT_EQ(o.items()[1], OrderItem({.productId = "p2"}));  // a line without quantity counts 1
    EXPECT_EQ(o.totalPrice(), 240.0);
    EXPECT_EQ(o.paymentStatus(), QStringLiteral("paid"));
    EXPECT_EQ(o.status(), QStringLiteral("confirmed"));
    EXPECT_EQ(o.deliveryLabel(), QStringLiteral("Livraison"));
    // A method the other tests do not use, express, gets the same label as delivery instead of
    // failing the order.
    EXPECT_EQ(OrderModel::fromFirestore("o", with(order(), "deliveryMethod", "express")).deliveryLabel(),
              QStringLiteral("Livraison"));
}

TEST_F(ShopRecords, OrderRejectsBadValuesAlsoInKeysItDoesNotKeep) {
    const BadValue cases[] = {{"salonId", 1},           {"clientId", Array{}},       {"paymentAmount", "260"},
                              {"paymentIntentId", 42},  {"items", Map{}},            {"items", Array{"p1"}},
                              {"totalPrice", "240"},    {"status", 2},               {"createdAt", 0}};
    for (const BadValue& c : cases) {
        expectRejected([&] { OrderModel::fromFirestore("o", with(order(), c.key, c.value)); }, c.key);
    }
    // Each line holds just the one bad key, since its other keys may be absent. The name expected
    // in the error is the inner key, such as quantity, not items.
    for (const BadValue& c : {BadValue{"imageUrl", 1}, BadValue{"quantity", "2"}, BadValue{"price", true}}) {
        expectRejected([&] { OrderModel::fromFirestore("o", with(order(), "items", Array{Map{{c.key, c.value}}})); },
                       c.key);
    }
}

TEST(ShopRecordTimes, CreatedAtIsTheSameInstantInTheDevicesZone) {
    testing_support::ScopedDeviceZone zone("Africa/Lagos");  // UTC+01:00
    // 12:00 UTC is 13:00 at UTC+01:00. The 7 nanoseconds do not disturb the comparison, as a QTime
    // stops at milliseconds.
    EXPECT_EQ(OrderModel::fromFirestore("o", order()).createdAt().time(), QTime(13, 0));
    EXPECT_EQ(ProductModel::fromFirestore("p", product()).createdAt().time(), QTime(13, 0));
}

}  // namespace
