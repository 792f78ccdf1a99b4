/*
 * Opens the live queries for messages. The conversation list follows the owner's salon, while each
 * message list depends only on its conversation id.
 */
#include "app/core/providers/message_providers.h"

#include "app/core/providers/follow_loaded.h"
#include "app/core/providers/salon_providers.h"
#include "app/core/providers/service_providers.h"
#include "platform/state/container.h"

const state::StreamProvider<QList<ConversationModel>> ownerConversationsProvider([](state::Ref& ref) {
    using Conversations = async::Stream<QList<ConversationModel>>;
    // Loading with the salon's first value, as the other salon lists do.
    const std::optional<std::optional<SalonModel>> salon = followLoaded(ref, ownerSalonProvider);
    // The outer optional is empty while the salon is loading, the inner one when there is no
    // salon. Only the second delivers an empty list, which ends the loading state.
    if (!salon) return Conversations::empty();
    if (!*salon) return Conversations::just({});
    return ref.read(messageServiceProvider)->getOwnerConversations((*salon)->id());
});

const state::Family<state::StreamProvider<QList<MessageModel>>, QString> conversationMessagesProvider =
    state::StreamProvider<QList<MessageModel>>::family<QString>([](state::Ref& ref, const QString& conversationId) {
        return ref.read(messageServiceProvider)->getMessages(conversationId);
    }).autoDispose();
