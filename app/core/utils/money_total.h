#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

// Totals of stored amounts. Documents are written by other programs too, and any number may sit in
// one (1e308, or one that is not finite at all): a total leaves out what is not a finite number
// and stops at the largest finite double instead of overflowing, so that every figure a screen
// shows is a number, never "Infinity" or "NaN".
namespace MoneyTotal {

inline constexpr double kLargest = std::numeric_limits<double>::max();

// The figure itself when finite, the largest finite double of its sign beyond that, 0 for NaN.
inline double finite(double figure) { return std::isnan(figure) ? 0.0 : std::clamp(figure, -kLargest, kLargest); }

// total + amount, as above.
inline double add(double total, double amount) { return std::isfinite(amount) ? finite(total + amount) : total; }

// A line's amount, price × quantity, as above.
inline double times(double price, double quantity) { return std::isfinite(price) ? finite(price * quantity) : 0.0; }

}  // namespace MoneyTotal
