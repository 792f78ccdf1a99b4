#pragma once

#include "app/core/models/conversation_model.h"
#include "app/core/models/message_model.h"
#include "platform/state/providers.h"

#include <QList>
#include <QString>

// The salon's 50 conversations with the latest activity, live: those whose `ownerId` is the
// salon's document id. Empty, without a query, while there is no salon.
extern const state::StreamProvider<QList<ConversationModel>> ownerConversationsProvider;

// The 50 newest messages of one conversation (by its id), oldest first, live. A member keeps its
// live query only while something watches it: an open chat view, say. Once none does, it is
// dropped and its listener closed, so that a long session does not collect a listener for every
// conversation ever opened; watching it again opens a fresh one.
extern const state::Family<state::StreamProvider<QList<MessageModel>>, QString> conversationMessagesProvider;
