// The shop's products, the salon's stock items and the shop's orders.

#include "app/core/models/field_reader.h"
#include "app/core/services/database_service.h"
#include "app/core/services/record_lists.h"
#include "platform/async/cloud_error.h"

#include <QSet>
#include <limits>
#include <memory>
#include <vector>

using firestore::DocumentReference;
using firestore::DocumentSnapshot;
using firestore::FieldValue;
using firestore::Firestore;
using firestore::Map;
using firestore::Op;
using firestore::Timestamp;
using firestore::Transaction;

namespace {

const QString kProducts = QStringLiteral("products");
const QString kInventory = QStringLiteral("inventory");
const QString kOrders = QStringLiteral("orders");

// Confirmed and delivered orders keep their products' units out of `stock`; any other status,
// an absent one included, holds none.
bool holdsStock(const QString& status) {
    return status == OrderStatus::confirmed || status == OrderStatus::delivered;
}

QString storedStatus(const DocumentSnapshot& order) {
    return FieldReader(order.data(), QStringLiteral("order")).text(QStringLiteral("status"));
}

// The units an order moves per product, collected before anything is written. Several lines of
// one product add up, so that a hold and its release move the same units and the stock matches
// what was ordered.
struct StockMove {
    QString productId;
    int64_t units = 0;
};

// The counted lines of the order (a product id, at least one unit), restricted to the
// products in `only` when it is given. Lines without `quantity` count none here: they never held
// stock. A malformed line (not a map, an id that is not text, a quantity that is not a number)
// throws, which fails the transaction before it writes.
std::vector<StockMove> orderedUnits(const DocumentSnapshot& order, const QSet<QString>* only = nullptr) {
    std::vector<StockMove> moves;
    const FieldReader reader(order.data(), QStringLiteral("order"));
    for (const Map& line : reader.mapList(QStringLiteral("items"))) {
        const FieldReader item(line, QStringLiteral("order line"));
        const QString productId = item.text(QStringLiteral("productId"));
        const int quantity = item.truncated(QStringLiteral("quantity"), 0);
        // An id is one segment: order lines come from clients, and an id with a slash would
        // reach a document below another product instead of naming a product.
        if (productId.isEmpty() || productId.contains(u'/') || quantity < 1) continue;
        if (only && !only->contains(productId)) continue;
        auto same = std::find_if(moves.begin(), moves.end(),
                                 [&](const StockMove& m) { return m.productId == productId; });
        if (same == moves.end()) moves.push_back({productId, quantity});
        else same->units += quantity;
    }
    return moves;
}

// The signed change of `stock` of each product that a transaction moves.
using StockChanges = std::vector<std::pair<DocumentReference, int64_t>>;

// Reads each product in the transaction and keeps the moves of those that still exist, each with
// its signed change. Only reads: the caller writes once every read is done.
QCoro::Task<StockChanges> existingProducts(
    Firestore* db, Transaction& tx, const std::vector<StockMove>& moves, int sign) {
    StockChanges changes;
    for (const StockMove& move : moves) {
        const DocumentReference product = db->collection(kProducts).doc(move.productId);
        QCoro::Task<DocumentSnapshot> read = tx.get(product);
        const DocumentSnapshot snapshot = co_await read;
        if (snapshot.exists()) changes.emplace_back(product, sign * move.units);
    }
    co_return changes;
}

// Stock moves only by increments of the stored value, so a concurrent change by another writer
// (the mobile app selling the same product) is kept.
void applyStockChanges(Transaction& tx, const StockChanges& changes) {
    for (const auto& [product, change] : changes) {
        const Map data{{QStringLiteral("stock"), FieldValue::increment(change)}};
        tx.update(product, data);
    }
}

}  // namespace

// --- Products ---

async::Stream<QList<ProductModel>> DatabaseService::getProducts(const QString& salonId) const {
    return liveRecords(m_db->collection(kProducts).where(QStringLiteral("salonId"), Op::Equal, salonId),
                       newestFirst<ProductModel>());
}

QCoro::Task<QString> DatabaseService::addProduct(ProductModel product) const {
    QCoro::Task<DocumentReference> adding = m_db->collection(kProducts).add(product.toMap());
    const DocumentReference added = co_await adding;
    co_return added.id();
}

QCoro::Task<> DatabaseService::updateProduct(QString productId, Map data) const {
    return m_db->collection(kProducts).doc(productId).update(data);
}

QCoro::Task<> DatabaseService::deleteProduct(QString productId) const {
    return m_db->collection(kProducts).doc(productId).remove();
}

// --- Stock items ---

async::Stream<QList<InventoryModel>> DatabaseService::getInventory(const QString& salonId) const {
    // By character code: capitals first, accented letters after both.
    return liveRecords(m_db->collection(kInventory).where(QStringLiteral("salonId"), Op::Equal, salonId),
                       RowOrder<InventoryModel>::by([](const InventoryModel& a, const InventoryModel& b) {
                           if (a.name() != b.name()) return a.name() < b.name();
                           return firestore::compareStrings(a.id(), b.id()) < 0;
                       }));
}

QCoro::Task<> DatabaseService::addInventoryItem(InventoryModel item) const {
    QCoro::Task<DocumentReference> adding = m_db->collection(kInventory).add(item.toMap());
    co_await adding;
}

QCoro::Task<> DatabaseService::updateInventoryItem(QString itemId, Map data) const {
    return m_db->collection(kInventory).doc(itemId).update(data);
}

QCoro::Task<bool> DatabaseService::stepInventoryQuantity(QString itemId, int step) const {
    Firestore* db = m_db;
    auto applied = std::make_shared<bool>(false);
    QCoro::Task<> stepping = db->runTransaction([db, itemId, step, applied](Transaction& tx) -> QCoro::Task<> {
        *applied = false;  // a conflict runs the attempt again on the quantity stored then
        const DocumentReference itemRef = db->collection(kInventory).doc(itemId);
        QCoro::Task<DocumentSnapshot> read = tx.get(itemRef);
        const DocumentSnapshot item = co_await read;
        if (!item.exists())
            throw async::CloudError(QStringLiteral("not-found"), QStringLiteral("no stock item ") + itemId);
        const int quantity = FieldReader(item.data(), QStringLiteral("stock item")).integer(QStringLiteral("quantity"), 0);
        // Neither below 0 nor past what the item's reader takes: a step must not make the whole
        // stock list unreadable.
        const int64_t after = int64_t(quantity) + step;
        if ((step < 0 && after < 0) || after > std::numeric_limits<int>::max()) co_return;
        const Map data{{QStringLiteral("quantity"), FieldValue::increment(int64_t(step))}};
        tx.update(itemRef, data);
        *applied = true;
    });
    co_await std::move(stepping);
    co_return *applied;
}

// --- Orders ---

async::Stream<QList<OrderModel>> DatabaseService::getSalonOrders(const QString& salonId,
                                                                 const std::optional<QDateTime>& cutoff) const {
    firestore::Query query = m_db->collection(kOrders).where(QStringLiteral("salonId"), Op::Equal, salonId);
    if (cutoff) query = query.where(QStringLiteral("createdAt"), Op::GreaterOrEqual, Timestamp::fromDateTime(*cutoff));
    return liveRecords(query, newestFirst<OrderModel>());
}

// The transactions capture the database client, not the service, which may be gone before they end.

QCoro::Task<> DatabaseService::updateOrderStatus(QString orderId, QString status) const {
    Firestore* db = m_db;
    return db->runTransaction([db, orderId, status](Transaction& tx) -> QCoro::Task<> {
        const DocumentReference orderRef = db->collection(kOrders).doc(orderId);
        QCoro::Task<DocumentSnapshot> read = tx.get(orderRef);
        const DocumentSnapshot order = co_await read;
        if (!order.exists()) co_return;
        const QString before = storedStatus(order);
        if (before == status) co_return;

        StockChanges changes;
        const bool heldBefore = holdsStock(before);
        const bool holdsAfter = holdsStock(status);
        if (heldBefore != holdsAfter) {  // a hold takes the units out, a release gives them back
            const std::vector<StockMove> moves = orderedUnits(order);
            QCoro::Task<StockChanges> reads =
                existingProducts(db, tx, moves, holdsAfter ? -1 : 1);
            changes = co_await reads;
        }

        applyStockChanges(tx, changes);
        const Map data{{QStringLiteral("status"), status}};
        tx.update(orderRef, data);
    });
}

QCoro::Task<> DatabaseService::markOrderReturned(QString orderId, QStringList returnedProductIds) const {
    Firestore* db = m_db;
    return db->runTransaction([db, orderId, returnedProductIds](Transaction& tx) -> QCoro::Task<> {
        const DocumentReference orderRef = db->collection(kOrders).doc(orderId);
        QCoro::Task<DocumentSnapshot> read = tx.get(orderRef);
        const DocumentSnapshot order = co_await read;
        if (!order.exists() || storedStatus(order) != OrderStatus::delivered) co_return;

        const QSet<QString> returned(returnedProductIds.begin(), returnedProductIds.end());
        const std::vector<StockMove> moves = orderedUnits(order, &returned);
        QCoro::Task<StockChanges> reads = existingProducts(db, tx, moves, 1);
        const auto changes = co_await reads;

        applyStockChanges(tx, changes);
        const Map data{
            {QStringLiteral("status"), QString(OrderStatus::cancelled)},
            {QStringLiteral("returnedAt"), FieldValue::serverTimestamp()},
            {QStringLiteral("returnedItemIds"), firestore::Array(returnedProductIds.begin(), returnedProductIds.end())},
        };
        tx.update(orderRef, data);
    });
}
