/*
 * Turns stored deposit settings into field text, and typed text back into either the keys to write
 * or a refusal. Each save parses its fields before it checks them, so a refusal never comes with a
 * partly filled map.
 */
#include "app/core/forms/deposit_forms.h"

#include "app/core/utils/amount_text.h"

#include <optional>

namespace {

// An empty field is 0; anything else must read as an amount.
AmountText::TypedAmount amountOf(const QString& text) {
    if (text.trimmed().isEmpty()) return {0.0};
    return AmountText::parseAmount(text);
}

QString shown(double stored) { return stored > 0 ? AmountText::exact(stored) : QString(); }

}  // namespace

CartDepositForm CartDepositForm::fromStored(double threshold, double amount) {
    return {shown(threshold), shown(amount)};
}

DepositSave CartDepositForm::save() const {
    const AmountText::TypedAmount typedThreshold = amountOf(threshold);
    const AmountText::TypedAmount typedAmount = amountOf(amount);
    // Tested first, so a value beyond the ceiling is reported as too large whatever the other
    // field holds.
    if (typedThreshold.beyondCeiling || typedAmount.beyondCeiling) return DepositRefusal::amountTooLarge;
    const std::optional<double> t = typedThreshold.value;
    const std::optional<double> a = typedAmount.value;
    if (!t || !a) return DepositRefusal::incompletePair;
    const bool bothSet = *t > 0 && *a > 0;
    const bool bothOff = *t == 0 && *a == 0;
    // With 50 and an empty field, t is 50 and a is 0: neither flag holds and the pair is refused.
    // A negative value fails both flags too.
    if (!bothSet && !bothOff) return DepositRefusal::incompletePair;
    if (bothSet && *a > *t) return DepositRefusal::amountOverThreshold;
    // Adding 0.0 turns a negative zero, which passes the == 0 test, into plain zero.
    return firestore::Map{{QStringLiteral("cartDepositThreshold"), *t + 0.0},
                          {QStringLiteral("cartDepositAmount"), *a + 0.0}};
}

NoShowDepositForm NoShowDepositForm::fromStored(double rate) {
    return {rate > 0, rate > 0 ? AmountText::exact(rate) : QString::fromLatin1(kDefaultRate)};
}

DepositSave NoShowDepositForm::save() const {
    if (!enabled) return firestore::Map{{QStringLiteral("noShowDepositRate"), int64_t(0)}};
    const std::optional<double> value = AmountText::parse(rate);
    if (!value || *value <= 0 || *value > 100) return DepositRefusal::rateOutOfRange;
    return firestore::Map{{QStringLiteral("noShowDepositRate"), *value}};
}
