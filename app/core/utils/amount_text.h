#pragma once

#include <QString>
#include <optional>

// Numbers as the owner types them in forms and as forms show stored ones.
namespace AmountText {

// The trimmed text as a finite decimal number, with a comma or a point as the decimal separator
// ("12,50", "12.5", "-3", ",5"); none for anything else: empty, letters, "nan", "inf", exponents,
// grouping ("1 000"), several separators.
std::optional<double> parse(const QString& text);

// The most an amount of money typed in a form may be, either way, in the salon's currency: far
// beyond any price, fee or expense of a salon, and small enough that totals of such amounts stay
// finite and exact to the cent.
inline constexpr double kMaxAmount = 10'000'000;

// An amount of money as typed: what parse() reads, within kMaxAmount either way.
struct TypedAmount {
    std::optional<double> value;  // none when the text is no number or lies beyond the ceiling
    bool beyondCeiling = false;
    // What a form says when it refuses the amount: the ceiling when the amount lies beyond it,
    // else the field's own message.
    QString refusal(const QString& fieldMessage) const;
};
TypedAmount parseAmount(const QString& text);
// The refusal of an amount beyond kMaxAmount, naming it, in the active language.
QString ceilingMessage();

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
