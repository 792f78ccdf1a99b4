// The shop: products and clients' orders.
#include "tools/corvane-admin/demo_builder.h"

#include "app/core/models/product_model.h"

namespace admin {

using firestore::Array;
using firestore::Map;

// A dozen products, most with photos in the salon's folder (some out of stock, two no longer on
// sale), and orders of the last three months in every status, some paid by card.
void DemoBuilder::addProductsAndOrders() {
    struct ProductSpec {
        const char* name;
        const char* category;
        double price;
        int stock;
        int threshold;
        const char* delivery;
        bool active;
        int photos;
        QColor from, to;
    };
    // delivery holds the DeliveryType texts compared below. Entries without photos leave both
    // colours empty, and the photo loop, which alone reads them, does not run.
    const ProductSpec products[] = {
        {"Shampooing réparateur", "Cheveux", 120, 14, 5, "national", true, 2, {0xF4, 0xD6, 0xC2}, {0xB8, 0x6B, 0x4B}},
        {"Masque à l'huile d'argan", "Cheveux", 180, 3, 5, "cities", true, 1, {0xF6, 0xE3, 0xA1}, {0xC9, 0x8A, 0x2E}},
        {"Huile sèche sublimante", "Corps", 219.9, 8, 5, "national", true, 2, {0xFC, 0xE7, 0xD8}, {0xD9, 0x8E, 0x5F}},
        {"Vernis rouge passion", "Ongles", 60, 25, 5, "pickup", true, 1, {0xF8, 0xB4, 0xB4}, {0xB9, 0x1C, 0x1C}},
        {"Crème mains au karité", "Corps", 90, 0, 5, "pickup", true, 1, {0xF5, 0xF0, 0xE6}, {0xC8, 0xB8, 0x96}},
        {"Sérum éclat visage", "Visage", 260, 6, 5, "cities", true, 3, {0xE0, 0xF2, 0xF1}, {0x2C, 0x7A, 0x7B}},
        {"Brosse démêlante", "Accessoires", 75, 11, 4, "national", true, 1, {0xE5, 0xE7, 0xEB}, {0x4B, 0x55, 0x63}},
        {"Savon noir à l'eucalyptus", "Corps", 45, 2, 5, "pickup", true, 1, {0xD9, 0xE8, 0xD0}, {0x3F, 0x6B, 0x35}},
        {"Lime à ongles en verre", "Ongles", 35, 0, 3, "national", true, 0, {}, {}},
        {"Gommage au ghassoul", "Visage", 140, 9, 5, "cities", true, 1, {0xE8, 0xD5, 0xC4}, {0x8B, 0x5E, 0x3C}},
        {"Coffret découverte hiver", "Autre", 350, 4, 2, "national", false, 1, {0xE9, 0xD5, 0xF5}, {0x7E, 0x3A, 0xA8}},
        {"Spray thermoprotecteur", "Cheveux", 110, 0, 5, "pickup", false, 0, {}, {}},
    };
    // Keeps only products on sale, with pointers into the local table, so orders never name one of
    // the two inactive products.
    std::vector<std::pair<QString, const ProductSpec*>> stored;
    int n = 0;
    for (const ProductSpec& p : products) {
        ProductModel::Fields f;
        f.salonId = salonId();
        f.name = QString::fromUtf8(p.name);
        f.description = QStringLiteral("En vente à l'institut et en ligne.");
        f.price = p.price;
        f.category = QString::fromUtf8(p.category);
        f.stock = p.stock;
        f.lowStockThreshold = p.threshold;
        f.isActive = p.active;
        f.deliveryType = QString::fromUtf8(p.delivery);
        // Pickup products keep the model's default fee and days; the other two types get 30 MAD
        // and two days, and cities alone gets a list of places.
        if (f.deliveryType != QLatin1String(DeliveryType::pickup)) {
            f.deliveryFee = 30;
            f.deliveryDays = 2;
        }
        if (f.deliveryType == QLatin1String(DeliveryType::cities)) f.deliveryCities = {"Casablanca", "Rabat"};
        // Steps nine days per product, from 120 days ago to 21 days ago for the twelfth. The
        // distinct times also keep the photo file names apart.
        f.createdAt = RecordTime(m_now.addDays(-120 + 9 * n++));
        // Named as the product form names its uploads.
        const qint64 uploaded = f.createdAt.dateTime().toMSecsSinceEpoch();
        for (int photo = 0; photo < p.photos; ++photo)
            f.images << addFile("products", QStringLiteral("%1_%2.jpg").arg(uploaded).arg(photo),
                                demoPicture(p.from, p.to, 480, 3 + 2 * photo));
        // Taken before the write because orders refer to the product by this id.
        const QString id = m_newId();
        if (p.active) stored.emplace_back(id, &p);
        write("products", "products/" + id, ProductModel(f).toMap());
    }

    // Newest first in time: the last two weeks hold each status, the rest spreads over three
    // months. Card orders are paid unless still pending.
    const char* const statuses[] = {"pending", "confirmed", "delivered", "pending", "cancelled", "delivered"};
    const int kOrders = 36;
    for (int i = 0; i < kOrders; ++i) {
        // One random draw per order, from the clients that addClients made earlier.
        const Client& client = m_clients[between(0, 29)];  // shop clients have the app
        Array items;
        double total = 0;
        for (int lines = 1 + i % 3, k = 0; k < lines; ++k) {
            // Lines step by 3 through the ten stored products, so the up to three lines of an
            // order differ. Order 1 takes entries 5 and 8: two serums at 260 and one nail file at
            // 35 give 555. An empty list would mean a modulo by zero.
            const auto& [productId, spec] = stored[size_t(i * 5 + k * 3) % stored.size()];
            const int quantity = 1 + (i + k) % 2;
            total += spec->price * quantity;
            items.emplace_back(Map{{"productId", productId},
                                   {"name", QString::fromUtf8(spec->name)},
                                   {"price", spec->price},
                                   {"quantity", quantity}});
        }
        const QString status = QString::fromUtf8(statuses[i % 6]);
        const bool delivery = i % 2 == 0;
        const bool card = i % 5 == 1 || i % 5 == 3;
        // The first eight orders are 40 hours apart, from 3 to 283 hours ago; the others start at
        // 14 days and go back 64 hours each, so the last is 2064 hours, or 86 days, old.
        const int hoursAgo = i < 8 ? 3 + i * 40 : 14 * 24 + (i - 8) * 64;
        // this-> is needed because the variable being declared already hides the method of the
        // same name.
        Map order = this->order(client, items, total, delivery, card ? "card" : "cod", status,
                                m_now.addSecs(-3600 * qint64(hoursAgo)));
        if (delivery) order["clientAddress"] = QStringLiteral("%1 boulevard Zerktouni, Casablanca").arg(12 + i * 5);
        // Paid card orders are those no longer pending, plus order 3, which is pending but has i %
        // 4 == 3. Pending card orders 6, 18, 21 and 33 get no paymentStatus.
        if (card && (status != QLatin1String("pending") || i % 4 == 3)) order["paymentStatus"] = "paid";
        write("orders", "orders/" + m_newId(), order);
    }
}

// Gives the fields common to all orders; the caller adds the address and paymentStatus where they
// apply. totalPrice leaves out the delivery fee, a flat 30 per order stored beside it.
Map DemoBuilder::order(const Client& client, const Array& items, double total, bool delivery, const char* payment,
                       const QString& status, const QDateTime& createdAt) const {
    return {{"salonId", salonId()},
            {"clientId", client.id},
            {"clientName", client.name},
            {"clientPhone", client.phone},
            {"items", items},
            {"totalPrice", total},
            {"deliveryFee", delivery ? 30.0 : 0.0},
            {"deliveryMethod", delivery ? "delivery" : "pickup"},
            {"paymentMethod", payment},
            {"status", status},
            {"createdAt", demoStamp(createdAt)}};
}

}  // namespace admin
