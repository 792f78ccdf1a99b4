/*
 * Covers the finance screen's logic: stepping between months, totalling charges against revenue,
 * and checking a new charge before it is stored. Totals are clamped so that stored values of any
 * size give finite figures. A draft goes through `checkCharge`, which returns either an error text
 * or a complete charge filed under the month passed in. The last test fixes the words stored for
 * charge types and categories.
 */
#include "app/core/utils/finance_month.h"

#include "app/core/services/translate.h"
#include "app/core/utils/amount_text.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace {

TEST(FinanceMonth, StepsAcrossYearsWithoutLimit) {
    FinanceMonth month{2026, 3};
    QList<FinanceMonth> back;
    // Each step is both kept in the list and used as the start of the next, so `back.at(0)` is
    // February 2026 and the fourteenth entry is January 2025.
    for (int i = 0; i < 14; ++i) back << (month = month.previous());
    EXPECT_EQ(back.at(1), (FinanceMonth{2026, 1}));
    EXPECT_EQ(back.at(2), (FinanceMonth{2025, 12})) << "January's previous month is December of the year before";
    EXPECT_EQ(back.last(), (FinanceMonth{2025, 1}));
    for (int i = 0; i < 14; ++i) month = month.next();
    EXPECT_EQ(month, (FinanceMonth{2026, 3})) << "twelve and two months forward again";
    EXPECT_EQ((FinanceMonth{2026, 12}).next(), (FinanceMonth{2027, 1}));
    // The month is plain year and month arithmetic: year 0, which `QDate` does not have, is
    // reached without a special case.
    EXPECT_EQ((FinanceMonth{1, 1}).previous(), (FinanceMonth{0, 12}));
    EXPECT_EQ(FinanceMonth::of(QDate(2026, 2, 28)), (FinanceMonth{2026, 2}));
}

// Sets nothing but the amount, the one field these totals are tested on.
ChargeModel charge(double amount) {
    ChargeModel::Fields f;
    f.amount = amount;
    return ChargeModel(f);
}

TEST(FinanceMonth, TotalsAreTheRevenueLessTheCharges) {
    EXPECT_EQ(financeTotals(std::nullopt, {}), (FinanceTotals{0, 0, 0})) << "no revenue read yet counts as 0";
    // Charges may exceed the revenue; the net then goes below zero instead of stopping there.
    EXPECT_EQ(financeTotals(0, {charge(300), charge(0.5)}), (FinanceTotals{0, 300.5, -300.5}));
    EXPECT_EQ(financeTotals(1200, {charge(700), charge(500)}), (FinanceTotals{1200, 1200, 0}));
}

// Charges written by other programs may hold any number: the totals stay numbers, stopping at the
// largest double instead of overflowing, and leave out what is no finite number.
TEST(FinanceMonth, TotalsOfExtremeStoredAmountsStayFinite) {
    const double top = std::numeric_limits<double>::max();
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // In the first case 1e308 + 1e308 overflows and is held at the largest double, so the net is
    // its negative. In the second, subtracting a negative charge overflows upwards. Infinity is
    // treated differently on the two sides: as a charge it is skipped, as revenue it becomes the
    // largest double. Taking 10 from that changes nothing, because 10 is far below the spacing of
    // doubles there.
    const struct {
        const char* name;
        std::optional<double> revenue;
        QList<double> charges;
        FinanceTotals totals;
    } cases[] = {
        {"two charges of 1e308", 0, {1e308, 1e308}, {0, top, -top}},
        {"revenue of 1e308 less a negative charge", 1e308, {-1e308}, {1e308, -1e308, top}},
        {"infinite and NaN charges count as none", 100, {inf, nan, 40}, {100, 40, 60}},
        {"an infinite revenue", inf, {10}, {top, 10, top}},
        {"a NaN revenue", nan, {10}, {0, 10, -10}},
    };
    for (const auto& c : cases) {
        QList<ChargeModel> charges;
        for (double amount : c.charges) charges << charge(amount);
        const FinanceTotals totals = financeTotals(c.revenue, charges);
        EXPECT_EQ(totals, c.totals) << c.name;
        for (double figure : {totals.revenue, totals.charges, totals.net}) EXPECT_TRUE(std::isfinite(figure)) << c.name;
    }
}

TEST(FinanceMonth, ANewChargeNeedsADescriptionThenAnAmountAboveZero) {
    // The first failing check decides the message: a blank description wins over an unreadable
    // amount. An amount that is empty, zero, negative or unreadable gets one and the same error,
    // while one above the ceiling gets its own. 10000000 itself is accepted.
    const struct {
        const char* description;
        const char* amount;
        const char* error;  // the message's key; nullptr: accepted
        double stored;
    } cases[] = {
        {"  Loyer  ", "8000", nullptr, 8000},
        {"Loyer", "12,50", nullptr, 12.5},  // a decimal comma
        {"Loyer", " 0.75 ", nullptr, 0.75},
        {"   ", "abc", "finances_label_required", 0},  // the description is looked at first
        {"", "100", "finances_label_required", 0},
        {"Loyer", "", "finances_amount_required", 0},
        {"Loyer", "0", "finances_amount_required", 0},
        {"Loyer", "-5", "finances_amount_required", 0},
        {"Loyer", "nan", "finances_amount_required", 0},
        {"Loyer", "inf", "finances_amount_required", 0},
        {"Loyer", "1e3", "finances_amount_required", 0},
        {"Loyer", "12abc", "finances_amount_required", 0},
        {"Loyer", "10000000", nullptr, 10'000'000},
        {"Loyer", "10000000,01", "amount_too_large", 0},
        {"Loyer", "100000000000000000000000000000000000000000", "amount_too_large", 0},
    };
    const QDateTime now(QDate(2026, 3, 5), QTime(10, 0), Qt::UTC);
    for (const auto& c : cases) {
        const ChargeDraft draft{"Fixe", "Loyer", QString::fromUtf8(c.description), QString::fromUtf8(c.amount)};
        // The month shown is November 2025 while the clock says March 2026, so a mix-up of the two
        // would be noticed.
        const ChargeCheck check = checkCharge(draft, "s1", {2025, 11}, now);
        if (c.error) {
            // The ceiling message comes from `AmountText`, so this key only marks the case in the
            // table and is not looked up here.
            const QString expected = QLatin1StringView(c.error) == "amount_too_large" ? AmountText::ceilingMessage()
                                                                                      : i18n::tr(c.error);
            EXPECT_EQ(check.error, expected) << c.description << " / " << c.amount;
            EXPECT_FALSE(check.charge);
            continue;
        }
        // Must stop the test on failure, because the charge is dereferenced below.
        ASSERT_TRUE(check.charge) << c.amount;
        EXPECT_EQ(check.error, QString());
        ChargeModel::Fields expected;
        expected.salonId = "s1";
        // The label is the description with its outer spaces removed: "  Loyer  " is stored as
        // "Loyer".
        expected.label = "Loyer";
        expected.category = "Fixe";
        expected.type = "Loyer";
        expected.amount = c.stored;
        expected.month = 11;  // filed under the month shown, not the month of adding
        expected.year = 2025;
        expected.createdAt = RecordTime(now);
        EXPECT_EQ(check.charge->fields(), expected);
    }
}

TEST(FinanceMonth, ChoicesStoreFrenchWordsInTheirOrder) {
    QStringList types;
    // `stored` is what goes into the charge record, so changing a word here would no longer match
    // charges already saved.
    for (const ChargeChoice& c : kChargeTypes) types << QString::fromUtf8(c.stored);
    EXPECT_EQ(types, (QStringList{"Salaire", "Loyer", "Produits", "Équipement", "Factures", "Marketing", "Autre"}));
    EXPECT_STREQ(kChargeCategories.front().stored, "Fixe");
    EXPECT_STREQ(kChargeCategories.back().stored, "Variable");
}

}  // namespace
