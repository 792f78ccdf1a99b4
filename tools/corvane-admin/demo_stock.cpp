// The stock of the salon's supplies.
#include "tools/corvane-admin/demo_builder.h"

#include "app/core/models/inventory_model.h"

namespace admin {

// Plans one inventory document per row. Each row takes its own id from m_newId(), so adding,
// removing or moving rows changes which ids the documents planned afterwards receive.
void DemoBuilder::addStock() {
    struct StockSpec {
        const char* name;
        const char* category;
        int quantity;
        int minimum;
        const char* unit;
        double price;
    };
    // The quantities fall on both sides of the minimum: 1 tube against 3 lies below it, 2 pots
    // against 2 exactly on it, and the other rows above.
    const StockSpec items[] = {
        {"Shampooing professionnel 5 L", "Produit", 3, 2, "bidon", 240},
        {"Coloration blond 7.0", "Produit", 1, 3, "tube", 85},
        {"Gants jetables", "Consommable", 4, 2, "boîte", 45},
        {"Serviettes", "Linge", 40, 20, "unité", 30},
        {"Cire tiède au miel", "Produit", 2, 2, "pot", 120},
        {"Base vernis", "Produit", 6, 2, "flacon", 55},
    };
    for (const StockSpec& s : items) {
        InventoryModel::Fields f;
        f.salonId = salonId();
        f.name = QString::fromUtf8(s.name);
        f.category = QString::fromUtf8(s.category);
        f.quantity = s.quantity;
        f.minQuantity = s.minimum;
        f.unit = QString::fromUtf8(s.unit);
        f.price = s.price;
        // Counted back from m_now, not from the clock, so the age stays 10 to 90 days relative to
        // the plan's own time.
        f.createdAt = RecordTime(m_now.addDays(-between(10, 90)));
        write("stock items", "inventory/" + m_newId(), InventoryModel(f).toMap());
    }
}
}  // namespace admin
