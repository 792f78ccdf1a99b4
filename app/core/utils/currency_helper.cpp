#include "app/core/utils/currency_helper.h"

#include <array>
#include <charconv>
#include <cmath>

namespace {

struct Currency {
    const char* code;
    const char* symbol;  // UTF-8
    bool symbolFirst;
    int decimals;
};

constexpr std::array<Currency, 11> kCurrencies{{
    {"MAD", "MAD", false, 0},
    {"EUR", "€", false, 2},
    {"USD", "$", true, 2},
    {"GBP", "£", true, 2},
    {"XOF", "CFA", false, 0},
    {"XAF", "FCFA", false, 0},
    {"TND", "DT", false, 3},
    {"DZD", "DA", false, 0},
    {"EGP", "E£", true, 2},
    {"SAR", "SAR", false, 2},
    {"AED", "AED", false, 2},
}};

const Currency& currencyFor(const QString& code) {
    for (const Currency& c : kCurrencies) {
        if (code == QLatin1StringView(c.code)) return c;
    }
    return kCurrencies.front();
}

// The magnitude written with `decimals` decimals. The double's exact decimal expansion is
// written first (every double has a finite one) and cut by hand: printf-style rounding would
// send exact halves to the even digit (12.5 -> "12"), and rounding at a shorter precision first
// could turn 0.0449 into 0.05 and then into 0.1.
QString fixedMagnitude(double magnitude, int decimals) {
    // Enough for the integer part of the largest double and the longest exact fraction.
    static constexpr int kExactDigits = 1100;
    char buf[kExactDigits + 330];
    const auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed, kExactDigits);
    QByteArray digits(buf, res.ptr - buf);
    const qsizetype point = digits.indexOf('.');
    const bool roundUp = digits.at(point + 1 + decimals) >= '5';
    digits.truncate(decimals > 0 ? point + 1 + decimals : point);
    if (roundUp) {
        qsizetype i = digits.size() - 1;
        for (; i >= 0; --i) {
            if (digits[i] == '.') continue;
            if (digits[i] == '9') {
                digits[i] = '0';
                continue;
            }
            ++digits[i];
            break;
        }
        if (i < 0) digits.prepend('1');
    }
    return QString::fromLatin1(digits);
}

}  // namespace

QString CurrencyHelper::format(double amount, const QString& currencyCode) {
    const Currency& c = currencyFor(currencyCode);
    QString number = std::isnan(amount)   ? QStringLiteral("NaN")
                     : std::isinf(amount) ? QStringLiteral("Infinity")
                                          : fixedMagnitude(std::fabs(amount), c.decimals);
    if (amount < 0) number.prepend(u'-');
    const QString sym = QString::fromUtf8(c.symbol);
    return c.symbolFirst ? sym + number : number + u' ' + sym;
}

QString CurrencyHelper::symbol(const QString& currencyCode) {
    return QString::fromUtf8(currencyFor(currencyCode).symbol);
}

int CurrencyHelper::decimals(const QString& currencyCode) { return currencyFor(currencyCode).decimals; }
