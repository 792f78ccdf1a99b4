#pragma once

#include "app/core/models/conversation_model.h"
#include "app/core/services/message_service.h"
#include "app/ui/kit/record_list_model.h"
#include "app/ui/messages/chat_view.h"
#include "platform/state/watcher.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class ConversationRowDelegate;
class ErrorView;
class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

// Section 11 of the shell: the salon's conversations with its clients. The list of
// conversations on one side; on the other the chat of the selected one with the composer under
// it. The composer is the screen's, shared by every chat: a text typed and not sent stays when
// another conversation is selected, and goes to the conversation selected when it is sent.
class MessagesScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kListWidth = 320;

    explicit MessagesScreen(state::Container& container, QWidget* parent = nullptr);

    QListView* conversationList() const { return m_list; }
    ChatView* chat() const { return m_chat; }
    QLineEdit* composer() const { return m_composer; }
    QToolButton* sendButton() const { return m_send; }
    const std::optional<ConversationModel>& selected() const { return m_selected; }

protected:
    void changeEvent(QEvent* event) override;

private:
    std::shared_ptr<const MessageService> service() const;
    void showUser(const std::optional<QString>& userId);
    void showConversations();
    void select(const QModelIndex& index);
    QCoro::Task<> sendMessage();
    void retranslate();

    state::Container& m_container;
    state::Watcher m_watch;
    std::optional<QString> m_userId;
    // The conversation as it was when selected: the chat's header does not follow it.
    std::optional<ConversationModel> m_selected;

    QWidget* m_content;
    QLabel* m_title;
    QStackedWidget* m_listPages;
    QWidget* m_listLoading;
    ErrorView* m_listError;
    QLabel* m_listEmpty;
    RecordListModel<ConversationModel>* m_conversations;
    ConversationRowDelegate* m_rows;
    QListView* m_list;

    QStackedWidget* m_chatPages;
    QLabel* m_selectHint;
    QVBoxLayout* m_chatSlot;
    QPointer<ChatView> m_chat;
    QLineEdit* m_composer;
    QToolButton* m_send;
};
