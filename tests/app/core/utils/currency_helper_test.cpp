#include "app/core/utils/currency_helper.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

struct FormatCase {
    double amount;
    const char* code;
    const char* expected;
};

class CurrencyFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(CurrencyFormat, FormatsAsTheSalonShowsMoney) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(CurrencyHelper::format(c.amount, QString::fromUtf8(c.code)), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Table, CurrencyFormat,
    testing::Values(
        // Symbol placement and decimals per currency.
        FormatCase{150, "MAD", "150 MAD"}, FormatCase{19.9, "EUR", "19.90 €"},
        FormatCase{12.5, "USD", "$12.50"}, FormatCase{3.5, "GBP", "£3.50"},
        FormatCase{1000, "XOF", "1000 CFA"}, FormatCase{1000, "XAF", "1000 FCFA"},
        FormatCase{1234567.891, "TND", "1234567.891 DT"}, FormatCase{7, "DZD", "7 DA"},
        FormatCase{10, "EGP", "E£10.00"}, FormatCase{10, "SAR", "10.00 SAR"},
        FormatCase{10, "AED", "10.00 AED"},
        // No thousands separator, minus sign first.
        FormatCase{1234567.891, "USD", "$1234567.89"}, FormatCase{-5, "USD", "$-5.00"},
        FormatCase{-1234.5, "MAD", "-1235 MAD"},
        // Halves go away from zero, where printf would go to the even digit.
        FormatCase{12.5, "MAD", "13 MAD"}, FormatCase{13.5, "MAD", "14 MAD"},
        FormatCase{-12.5, "MAD", "-13 MAD"}, FormatCase{0.5, "MAD", "1 MAD"},
        FormatCase{2.5, "MAD", "3 MAD"}, FormatCase{0.125, "EUR", "0.13 €"},
        FormatCase{0.375, "USD", "$0.38"}, FormatCase{1.0625, "TND", "1.063 DT"},
        // The exact stored value decides: 1.005 is stored a little below the half.
        FormatCase{1.005, "EUR", "1.00 €"}, FormatCase{2.675, "USD", "$2.67"},
        // A carry runs through every digit.
        FormatCase{99.99, "MAD", "100 MAD"}, FormatCase{9.999, "EUR", "10.00 €"},
        FormatCase{999.9996, "TND", "1000.000 DT"},
        // Rounding looks only at the exact value, never at an earlier rounding (0.0449 -> 0.04).
        FormatCase{0.0449, "EUR", "0.04 €"}, FormatCase{0.4999999, "MAD", "0 MAD"},
        FormatCase{0, "MAD", "0 MAD"}, FormatCase{1e20, "MAD", "100000000000000000000 MAD"},
        // Unknown or lower-case codes fall back to MAD.
        FormatCase{19.9, "eur", "20 MAD"}, FormatCase{19.9, "CHF", "20 MAD"},
        FormatCase{19.9, "", "20 MAD"}));

TEST(CurrencyHelper, DefaultCurrencyIsMad) { EXPECT_EQ(CurrencyHelper::format(42.4), QStringLiteral("42 MAD")); }

TEST(CurrencyHelper, SymbolsComeFromTheTableWithMadForUnknownCodes) {
    EXPECT_EQ(CurrencyHelper::symbol(QStringLiteral("XAF")), QStringLiteral("FCFA"));
    EXPECT_EQ(CurrencyHelper::symbol(QStringLiteral("EGP")), QString::fromUtf8("E£"));
    EXPECT_EQ(CurrencyHelper::symbol(QString()), QStringLiteral("MAD"));
    EXPECT_EQ(CurrencyHelper::symbol(QStringLiteral("usd")), QStringLiteral("MAD"));
}

TEST(CurrencyHelper, NonFiniteAmountsNeverFail) {
    EXPECT_EQ(CurrencyHelper::format(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("NaN MAD"));
    EXPECT_EQ(CurrencyHelper::format(-std::numeric_limits<double>::infinity(), QStringLiteral("USD")),
              QStringLiteral("$-Infinity"));
}

}  // namespace
