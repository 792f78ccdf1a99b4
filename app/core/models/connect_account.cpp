/*
 * Reads the salon's payment account and deposit settings from the salon document and derives the
 * account's state. The helpers turn an absent key or an unexpected type into nothing, false or 0
 * instead of throwing. state() then works from the account id and the two flags, and
 * shownRequirements() from that state.
 */
#include "app/core/models/connect_account.h"

using firestore::Map;
using firestore::Value;

namespace {

// The pointer leads into the map and is valid only while that map lives. A stored null is returned
// as a value; the callers' type tests turn it down.
const Value* entry(const Map& map, const char* key) {
    const auto it = map.find(QString::fromLatin1(key));
    return it == map.end() ? nullptr : &it->second;
}

std::optional<QString> optionalText(const Map& map, const char* key) {
    const Value* v = entry(map, key);
    if (!v || !v->isString()) return std::nullopt;
    return v->toString();
}

bool isTrue(const Map& map, const char* key) {
    const Value* v = entry(map, key);
    return v && v->isBool() && v->toBool();
}

// Takes both number kinds, since a whole amount may be stored as an integer: 20 reads as 20.0.
double number(const Map& map, const char* key) {
    const Value* v = entry(map, key);
    if (!v) return 0;
    if (v->isInteger()) return double(v->toInteger());
    if (v->isDouble()) return v->toDouble();
    return 0;
}

// A stored requirement as text: texts as they are, numbers and flags written out.
QString textForm(const Value& v) {
    if (v.isString()) return v.toString();
    if (v.isInteger()) return QString::number(v.toInteger());
    if (v.isDouble()) return QString::number(v.toDouble());
    if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (v.isNull()) return QStringLiteral("null");
    // Other kinds, such as a nested map, give an empty text, so the list keeps one entry for each
    // stored one.
    return QString();
}

}  // namespace

ConnectAccount ConnectAccount::fromDocument(const Map& data) {
    ConnectAccount account;
    const Value* stripe = entry(data, "stripeConnect");
    // Without a map under stripeConnect the reads below run on an empty one and give their
    // defaults, which makes the state notConnected.
    const Map connect = stripe && stripe->isMap() ? stripe->toMap() : Map{};
    account.accountId = optionalText(connect, "accountId");
    account.chargesEnabled = isTrue(connect, "chargesEnabled");
    account.payoutsEnabled = isTrue(connect, "payoutsEnabled");
    account.disabledReason = optionalText(connect, "disabledReason");
    if (const Value* due = entry(connect, "requirementsCurrentlyDue"); due && due->isArray())
        for (const Value& v : due->toArray()) account.requirementsCurrentlyDue << textForm(v);
    // The deposit settings come from the salon document itself, so they are read even when there
    // is no account.
    account.cartDepositThreshold = number(data, "cartDepositThreshold");
    account.cartDepositAmount = number(data, "cartDepositAmount");
    account.noShowDepositRate = number(data, "noShowDepositRate");
    return account;
}

ConnectAccount::State ConnectAccount::state() const {
    if (!accountId) return State::notConnected;
    return chargesEnabled && payoutsEnabled ? State::active : State::pending;
}

QStringList ConnectAccount::shownRequirements() const {
    if (state() != State::pending) return {};
    // mid() stops at the end of a shorter list: 8 requirements give the first 6, and 3 give all 3.
    return requirementsCurrentlyDue.mid(0, kShownRequirements);
}
