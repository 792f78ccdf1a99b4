#pragma once

#include "app/core/models/conversation_model.h"
#include "app/core/models/message_model.h"
#include "app/core/services/message_service.h"
#include "app/ui/kit/record_list_model.h"
#include "app/ui/messages/bubble_state.h"
#include "app/ui/messages/chat_pages.h"
#include "platform/state/watcher.h"

#include <QHash>
#include <QSet>
#include <QWidget>
#include <memory>
#include <qcoro/qcorotask.h>

namespace async {
class Clock;
}
class ChatListView;
class ErrorView;
class QLabel;
class QStackedWidget;
class Spinner;
enum class BubbleAction;

// The chat of one conversation: a header with the client's initial and name, then its messages,
// newest at the bottom, with older pages read as the owner scrolls up, and the owner's decisions
// on custom requests. Its pages, flags and decisions live as long as it does: the screen builds
// a new one for each conversation selected. clock times its floating messages.
class ChatView : public QWidget {
    Q_OBJECT
public:
    ChatView(state::Container& container, ConversationModel conversation, QString userId,
             std::shared_ptr<const MessageService> service, async::Clock& clock, QWidget* parent = nullptr);

    const QString& conversationId() const { return m_conversation.id(); }
    const ChatPages& pages() const { return m_pages; }
    ChatListView* list() const { return m_list; }
    // How the message shows now.
    BubbleState stateOf(const MessageModel& message) const;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showCurrency();
    void showLivePage(const state::AsyncValue<QList<MessageModel>>& page);
    void showMessages();
    void loadOlderMessages();
    QCoro::Task<> readOlderPage(MessageModel oldest);
    void onAction(const MessageModel& message, BubbleAction action);
    QCoro::Task<> rejectRequest(MessageModel request);
    QCoro::Task<> approveRequest(MessageModel request);
    void setDecision(const QString& messageId, const QString& status);
    void setBusy(const QString& messageId, bool busy);
    void placeSpinner();
    void retranslate();

    state::Container& m_container;
    state::Watcher m_watch;
    ConversationModel m_conversation;
    QString m_userId;
    std::shared_ptr<const MessageService> m_service;
    async::Clock& m_clock;
    QString m_currency;  // the salon's, for the agreed prices

    ChatPages m_pages;
    bool m_opened = false;  // the first page was shown, scrolled to the newest message
    QHash<QString, QString> m_decisions;  // by message id: the owner's decision just made
    QSet<QString> m_busy;                 // messages whose decision is being written

    QStackedWidget* m_body;
    QWidget* m_loading;
    ErrorView* m_error;
    QLabel* m_empty;
    RecordListModel<MessageModel>* m_model;
    ChatListView* m_list;
    Spinner* m_olderSpinner;
};
