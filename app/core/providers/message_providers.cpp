#include "app/core/providers/message_providers.h"

#include "app/core/providers/salon_providers.h"
#include "app/core/providers/service_providers.h"
#include "platform/state/container.h"

const state::StreamProvider<QList<ConversationModel>> ownerConversationsProvider([](state::Ref& ref) {
    const std::optional<SalonModel> salon = ref.follow(ownerSalonProvider);
    if (!salon) return async::Stream<QList<ConversationModel>>::just({});
    return ref.read(messageServiceProvider)->getOwnerConversations(salon->id());
});

const state::Family<state::StreamProvider<QList<MessageModel>>, QString> conversationMessagesProvider =
    state::StreamProvider<QList<MessageModel>>::family<QString>([](state::Ref& ref, const QString& conversationId) {
        return ref.read(messageServiceProvider)->getMessages(conversationId);
    }).autoDispose();
