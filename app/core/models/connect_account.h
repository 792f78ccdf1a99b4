#pragma once

#include "platform/firestore/value.h"

#include <QString>
#include <QStringList>
#include <optional>

// The salon's online-payment account as the server side records it under `stripeConnect` in the
// salon document, with the deposit settings stored beside it. Read leniently: a key of another
// kind than expected reads as absent, so a document the server side writes in a new shape still
// shows its account.
struct ConnectAccount {
    enum class State { notConnected, pending, active };

    // Requirements listed on the status card, at most.
    static constexpr int kShownRequirements = 6;

    std::optional<QString> accountId;
    bool chargesEnabled = false;  // only a stored boolean true
    bool payoutsEnabled = false;
    std::optional<QString> disabledReason;
    QStringList requirementsCurrentlyDue;  // each entry in its text form, in stored order
    double cartDepositThreshold = 0;
    double cartDepositAmount = 0;
    double noShowDepositRate = 0;

    // The salon document's data (empty for a snapshot without data).
    static ConnectAccount fromDocument(const firestore::Map& data);

    // Not connected without an account id; active when it takes charges and pays out; pending
    // otherwise.
    State state() const;
    // What the status card lists: the first requirements, only while the account is pending.
    QStringList shownRequirements() const;

    bool operator==(const ConnectAccount&) const = default;
};
