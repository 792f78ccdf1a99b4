/*
 * Adds up a month's finances and checks a charge typed in a form before it becomes a record. Sums
 * go through MoneyTotal, and typed amounts through AmountText, which also supplies the message for
 * one that is too large. The two tables pair a French word with a translation key.
 */
#include "app/core/utils/finance_month.h"

#include "app/core/services/translate.h"
#include "app/core/utils/amount_text.h"
#include "app/core/utils/money_total.h"

const std::array<ChargeChoice, 2> kChargeCategories{{
    {"Fixe", i18n::key("finances_fixed")},
    {"Variable", i18n::key("finances_variable")},
}};

const std::array<ChargeChoice, 7> kChargeTypes{{
    {"Salaire", i18n::key("finances_salary")},
    {"Loyer", i18n::key("finances_rent")},
    {"Produits", i18n::key("finances_products")},
    {"Équipement", i18n::key("finances_equipment")},
    {"Factures", i18n::key("finances_invoices")},
    {"Marketing", i18n::key("finances_marketing")},
    {"Autre", i18n::key("finances_other")},
}};

FinanceTotals financeTotals(std::optional<double> revenue, const QList<ChargeModel>& charges) {
    FinanceTotals totals;
    // No revenue counts as zero, so the net is then the charges alone, negated.
    totals.revenue = MoneyTotal::finite(revenue.value_or(0.0));
    for (const ChargeModel& charge : charges) totals.charges = MoneyTotal::add(totals.charges, charge.amount());
    totals.net = MoneyTotal::add(totals.revenue, -totals.charges);
    return totals;
}

ChargeCheck checkCharge(const ChargeDraft& draft, const QString& salonId, FinanceMonth month,
                        const QDateTime& createdAt) {
    const QString label = draft.description.trimmed();
    if (label.isEmpty()) return {std::nullopt, i18n::tr("finances_label_required")};
    const AmountText::TypedAmount typed = AmountText::parseAmount(draft.amountText);
    const std::optional<double> amount = typed.value;
    // Zero and negative amounts are refused as well: "-5" gets the field's message, "-20000000"
    // the ceiling's.
    if (!amount || !(*amount > 0)) return {std::nullopt, typed.refusal(i18n::tr("finances_amount_required"))};
    ChargeModel::Fields f;
    f.salonId = salonId;
    f.label = label;
    f.category = draft.category;
    f.type = draft.type;
    f.amount = *amount;
    f.month = month.month;
    f.year = month.year;
    f.createdAt = RecordTime(createdAt);
    return {ChargeModel(std::move(f)), QString()};
}
