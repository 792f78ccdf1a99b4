#pragma once

#include "app/core/models/charge_model.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <array>
#include <optional>

// The plain logic of the finances screen: the month shown, its totals and the new-charge form.

// A calendar month; stepping past December or before January changes the year, without limit.
struct FinanceMonth {
    int year = 2000;
    int month = 1;  // 1 to 12

    static FinanceMonth of(QDate date) { return {date.year(), date.month()}; }
    FinanceMonth previous() const { return month == 1 ? FinanceMonth{year - 1, 12} : FinanceMonth{year, month - 1}; }
    FinanceMonth next() const { return month == 12 ? FinanceMonth{year + 1, 1} : FinanceMonth{year, month + 1}; }
    QDate firstDay() const { return QDate(year, month, 1); }

    bool operator==(const FinanceMonth&) const = default;
};

// The month's revenue (none read yet counts as 0), the sum of its charges and what remains.
struct FinanceTotals {
    double revenue = 0.0;
    double charges = 0.0;
    double net = 0.0;
    bool operator==(const FinanceTotals&) const = default;
};
FinanceTotals financeTotals(std::optional<double> revenue, const QList<ChargeModel>& charges);

// The stored categories and types of a charge: French words in every interface language, each
// with the key of the label its choice list shows.
struct ChargeChoice {
    const char* stored;  // UTF-8
    const char* labelKey;
};
extern const std::array<ChargeChoice, 2> kChargeCategories;
extern const std::array<ChargeChoice, 7> kChargeTypes;

// What the owner typed in the new-charge form.
struct ChargeDraft {
    QString category;
    QString type;
    QString description;
    QString amountText;
};

// The charge the draft makes, filed under the month shown, or the message that says what is
// missing: a description of blanks first, then an amount that does not read as a number above 0
// (with a comma or a point as the decimal separator) or lies beyond the ceiling of amounts.
struct ChargeCheck {
    std::optional<ChargeModel> charge;
    QString error;
};
ChargeCheck checkCharge(const ChargeDraft& draft, const QString& salonId, FinanceMonth month,
                        const QDateTime& createdAt);
