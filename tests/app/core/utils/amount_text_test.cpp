/*
 * Checks how typed amounts become numbers and how stored numbers become form text. Parsing gives
 * an empty optional for what it refuses, and the money variant also tells whether the ceiling was
 * the reason, which decides the message. The two directions are tied together: what `exact` shows
 * must parse back to the very same double.
 */
#include "app/core/utils/amount_text.h"
#include "app/core/utils/currency_helper.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(AmountText, ReadsTypedAmountsWithACommaOrAPointAndRefusesEverythingElse) {
    // An empty `read` means refused. A lone separator at either end is fine, but grouping, a
    // second separator, exponents, hex and the words for non-finite numbers are not.
    const struct {
        const char* typed;
        std::optional<double> read;
    } cases[] = {
        {"12,50", 12.5}, {"12.5", 12.5},   {" 120 ", 120},  {"0", 0},        {"-3", -3},       {"+4,25", 4.25},
        {",5", 0.5},     {"7.", 7},        {"", {}},        {"   ", {}},     {"abc", {}},      {"12abc", {}},
        {"nan", {}},     {"inf", {}},      {"-inf", {}},    {"1e5", {}},     {"1 000", {}},    {"12,5,0", {}},
        {"12.5.0", {}},  {"1,000.50", {}}, {"0x10", {}},    {"--1", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(AmountText::parse(QString::fromUtf8(c.typed)), c.read) << c.typed;
}

TEST(AmountText, AnAmountOfMoneyIsRefusedBeyondTheCeilingEitherWay) {
    const std::string ones(309, '1');  // a typed number too large for a double's range
    const struct {
        std::string typed;
        std::optional<double> read;
        // Tells apart two refusals that both leave the value empty. The ceiling itself is still
        // accepted, on either side of zero. Four hundred nines exceed a double and still count as
        // too large, whereas "1e308" is refused for its form, so the flag stays false.
        bool beyondCeiling;
    } cases[] = {
        {"10000000", 10'000'000, false},  {"-10000000", -10'000'000, false}, {"9999999,99", 9'999'999.99, false},
        {"10000000,01", {}, true},        {"-10000001", {}, true},            {"1" + std::string(308, '0'), {}, true},
        {ones, {}, true},                 {std::string(400, '9'), {}, true},  {"abc", {}, false},
        {"1e308", {}, false},
    };
    for (const auto& c : cases) {
        const AmountText::TypedAmount typed = AmountText::parseAmount(QString::fromStdString(c.typed));
        EXPECT_EQ(typed.value, c.read) << c.typed;
        EXPECT_EQ(typed.beyondCeiling, c.beyondCeiling) << c.typed;
        // The caller's own message comes back unless the ceiling was passed.
        EXPECT_EQ(typed.refusal("field"), c.beyondCeiling ? AmountText::ceilingMessage() : "field") << c.typed;
    }
    EXPECT_TRUE(AmountText::ceilingMessage().contains("10000000")) << "the refusal names the ceiling";
}

TEST(AmountText, ReadsWholeNumbersWithAnOptionalSign) {
    // 2147483647 is the largest `int` and is read; the eleven-digit number does not fit and is
    // refused rather than cut down.
    const struct {
        const char* typed;
        std::optional<int> read;
    } cases[] = {{"-10", -10}, {"+5", 5}, {" 45 ", 45}, {"0", 0},          {"2.5", {}},         {"2,5", {}},
                 {"", {}},     {"abc", {}}, {"4 5", {}}, {"99999999999", {}}, {"2147483647", 2147483647}};
    for (const auto& c : cases) EXPECT_EQ(AmountText::parseWhole(QString::fromUtf8(c.typed)), c.read) << c.typed;
    // An optional field left blank takes its default; anything else reads as above.
    EXPECT_EQ(AmountText::parseWholeOr("  ", 5), 5);
    EXPECT_EQ(AmountText::parseWholeOr("-3", 5), -3);
    // Unreadable text does not fall back to the default, so a typing mistake is not silently
    // stored as 5.
    EXPECT_EQ(AmountText::parseWholeOr("3.5", 5), std::nullopt);
}

TEST(AmountText, ShowsStoredAmountsExactlyWithAtLeastTheCurrencysDecimals) {
    // The currency sets a minimum of decimals, not a maximum: 12.5 in EUR is padded to "12.50",
    // while 1.2345 keeps its four.
    const struct {
        double amount;
        const char* currency;
        const char* shown;
    } cases[] = {
        // A form must not round what it shows: saving it untouched would change the price.
        {12.5, "MAD", "12.5"},  {99.5, "MAD", "99.5"},   {100, "MAD", "100"},   {12.5, "EUR", "12.50"},
        {49.9, "EUR", "49.90"}, {7, "USD", "7.00"},      {1.2345, "EUR", "1.2345"}, {0.1, "TND", "0.100"},
        {0.30000000000000004, "MAD", "0.30000000000000004"}, {-5, "EUR", "-5.00"}, {1e15, "MAD", "1000000000000000"},
    };
    for (const auto& c : cases) {
        const QString shown = AmountText::exact(c.amount, CurrencyHelper::decimals(QString::fromUtf8(c.currency)));
        EXPECT_EQ(shown, QString::fromUtf8(c.shown)) << c.amount << " " << c.currency;
        // `parse` refuses exponents, so this also requires 1e15 to be written out in full.
        EXPECT_EQ(AmountText::parse(shown), c.amount) << "reads back as the stored number";
    }
}

TEST(CurrencyDecimals, FollowTheCurrencyTableWithMadForUnknownCodes) {
    EXPECT_EQ(CurrencyHelper::decimals("MAD"), 0);
    EXPECT_EQ(CurrencyHelper::decimals("EUR"), 2);
    EXPECT_EQ(CurrencyHelper::decimals("TND"), 3);
    // Codes are case-sensitive: "eur" is unknown and gets MAD's 0 decimals.
    EXPECT_EQ(CurrencyHelper::decimals("eur"), 0);
}

}  // namespace
