/*
 * Decides which parts a bubble shows. The tests return early: an automatic reply, then any message
 * that is not a request, leave the remaining fields at their defaults.
 */
#include "app/ui/messages/bubble_state.h"

#include "app/core/services/translate.h"
#include "app/core/utils/currency_helper.h"

namespace {
constexpr int kDefaultDurationMinutes = 30;
}

BubbleState BubbleState::of(const MessageModel& message, const QString& userId,
                            const std::optional<QString>& decidedNow, const QString& currency) {
    BubbleState s;
    // An automatic reply shows as one whoever the sender and whatever the message's type.
    if (message.senderId().startsWith(QLatin1String("bot_"))) {
        s.kind = Kind::automatic;
        return s;
    }
    s.kind = message.senderId() == userId ? Kind::own : Kind::client;
    s.isRequest = message.type() == MessageType::customRequest;
    if (!s.isRequest) return s;
    s.status = decidedNow.value_or(message.customRequestStatus().value_or(QString(CustomRequestStatus::pending)));
    s.showsDecision = s.status != CustomRequestStatus::pending;
    s.approved = s.status == CustomRequestStatus::approved;
    // A request sent by the signed-in user gets no buttons, even while pending.
    s.showsActions = !s.showsDecision && s.kind == Kind::client;
    // The price is what brings the line of terms, for a refusal as for an approval: a duration
    // alone shows nothing, and a price without a duration shows 30 minutes.
    if (s.showsDecision && message.proposedPrice()) {
        const QString minutes = QString::number(message.proposedDuration().value_or(kDefaultDurationMinutes));
        s.terms = CurrencyHelper::format(*message.proposedPrice(), currency) + QStringLiteral(" · ") +
                  i18n::tr("common_n_min", {{QStringLiteral("n"), minutes}});
    }
    return s;
}
