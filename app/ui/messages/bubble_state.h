#pragma once

#include "app/core/models/message_model.h"

#include <QString>
#include <optional>

// How one message shows in the chat: worked out from the message, who is signed in, the decision
// the owner has just made on it (before the stored message catches up) and the salon's currency.
struct BubbleState {
    enum class Kind {
        automatic,  // a reply sent by a "bot_" sender: a centred card with the text only
        own,        // sent by the signed-in user
        client,
    };

    Kind kind = Kind::client;
    bool isRequest = false;      // a custom request, labelled as such
    QString status;              // the request's status: the decision just made, else the stored one, else "pending"
    bool showsDecision = false;  // the request is decided: its green or red box shows
    bool approved = false;       // the decision is an approval; any other value counts as a refusal
    bool showsActions = false;   // the owner can still accept or refuse it
    QString terms;               // the agreed price and duration under the decision, or empty

    static BubbleState of(const MessageModel& message, const QString& userId,
                          const std::optional<QString>& decidedNow, const QString& currency);

    bool operator==(const BubbleState&) const = default;
};
