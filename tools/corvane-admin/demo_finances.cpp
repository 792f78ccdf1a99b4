// Finances: the monthly charges of the last three months.
#include "tools/corvane-admin/demo_builder.h"

#include "app/core/models/charge_model.h"

namespace admin {

// Plans fifteen documents, five charges for each of three months, oldest month first. Only the
// variable charges draw a random number, three a month, so changing a category also shifts the
// draws of whatever is planned next.
void DemoBuilder::addCharges() {
    struct ChargeSpec {
        const char* label;
        QLatin1StringView category;
        const char* type;
        double amount;
    };
    const ChargeSpec charges[] = {
        {"Loyer du local", ChargeCategory::fixe, "Loyer", 8000},
        {"Salaires de l'équipe", ChargeCategory::fixe, "Salaire", 14000},
        {"Électricité et eau", ChargeCategory::variable, "Factures", 900},
        {"Produits professionnels", ChargeCategory::variable, "Produits", 2500},
        {"Publicité Instagram", ChargeCategory::variable, "Marketing", 600},
    };
    for (int back = 2; back >= 0; --back) {
        // addMonths() keeps the day within the shorter month, so 31 May less one month is 30 April
        // and no month is skipped; in January, two months back gives November of the year before.
        const QDate month = m_now.date().addMonths(-back);
        for (const ChargeSpec& c : charges) {
            ChargeModel::Fields f;
            f.salonId = salonId();
            f.label = QString::fromUtf8(c.label);
            f.category = QString(c.category);
            f.type = QString::fromUtf8(c.type);
            // A draw of 93 turns 900 into 837.
            f.amount = c.category == ChargeCategory::fixe ? c.amount
                                                          : c.amount * between(80, 120) / 100.0;
            f.month = month.month();
            f.year = month.year();
            f.createdAt = RecordTime(QDateTime(QDate(month.year(), month.month(), 1), QTime(9, 0), Qt::UTC));
            write("charges", "charges/" + m_newId(), ChargeModel(f).toMap());
        }
    }
}
}  // namespace admin
