#pragma once

#include <QString>
#include <optional>

// Numbers as the owner types them in forms and as forms show stored ones.
namespace AmountText {

// The trimmed text as a finite decimal number, with a comma or a point as the decimal separator
// ("12,50", "12.5", "-3", ",5"); none for anything else: empty, letters, "nan", "inf", exponents,
// grouping ("1 000"), several separators.
std::optional<double> parse(const QString& text);

// The trimmed text as a whole number: an optional sign and digits ("+5", "-10"); none otherwise
// ("2.5", "", "12abc") or beyond an int.
std::optional<int> parseWhole(const QString& text);
// The same, with fallback for a blank text: an optional field left empty takes its default.
std::optional<int> parseWholeOr(const QString& text, int fallback);

// A stored amount as a form shows it: exactly (the shortest text that reads back as the same
// number, never rounded), with a point, and with at least minDecimals decimals ("12.50" for euros,
// "12.5" or "100" for dirhams). Saving that text unchanged gives back the stored number.
QString exact(double amount, int minDecimals = 0);

}  // namespace AmountText
