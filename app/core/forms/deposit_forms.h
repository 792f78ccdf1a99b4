#pragma once

#include "platform/firestore/value.h"

#include <QString>
#include <variant>

// What a deposit card's save gives: the keys to write, or why nothing is written.
enum class DepositRefusal {
    incompletePair,       // one cart value above 0 without the other, a negative or unreadable value
    amountOverThreshold,  // the cart deposit above its threshold
    rateOutOfRange,       // the no-show rate not above 0, above 100, or unreadable
    amountTooLarge,       // a cart value beyond the ceiling of typed amounts
};
using DepositSave = std::variant<firestore::Map, DepositRefusal>;

// The cart deposit: a fixed amount asked once a booking's total reaches a threshold. Both values
// above 0 set it, both 0 (or both fields empty) switch it off. Typed amounts accept a comma or a
// point; a text that is not a finite number is refused, never taken as 0.
struct CartDepositForm {
    QString threshold;
    QString amount;

    // The stored values exactly, empty when 0 or less, so that saving untouched changes nothing.
    static CartDepositForm fromStored(double threshold, double amount);
    // `cartDepositThreshold` and `cartDepositAmount`, as decimal numbers.
    DepositSave save() const;
};

// The deposit asked of clients who often cancel: a percentage above 0 and at most 100 while the
// switch is on; switched off, the whole number 0 whatever the field holds.
struct NoShowDepositForm {
    static constexpr const char* kDefaultRate = "10";

    bool enabled = false;
    QString rate;

    // On exactly when the stored rate is above 0; the field shows that rate exactly, or "10".
    static NoShowDepositForm fromStored(double rate);
    // `noShowDepositRate`.
    DepositSave save() const;
};
