#pragma once

#include <QString>

// Money as the salon shows it: fixed decimals per currency, a point as the decimal separator, no
// grouping of thousands, in every interface language.
class CurrencyHelper {
public:
    static inline const QString defaultCurrency = QStringLiteral("MAD");

    // The amount with the currency's decimals, rounded to the nearest from its exact stored value,
    // halves away from zero, and the symbol before it ("$12.50") or after it ("150 MAD"). A code
    // that is not known (the lookup is exact, "eur" included) formats as MAD.
    static QString format(double amount, const QString& currencyCode = defaultCurrency);
    // The currency's symbol; "MAD" for a code that is not known.
    static QString symbol(const QString& currencyCode);
    // How many decimals the currency shows (as for MAD when the code is not known).
    static int decimals(const QString& currencyCode);
};
