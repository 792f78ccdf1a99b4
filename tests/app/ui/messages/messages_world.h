/*
 * Lets a test fill the embedded store with conversations and messages, show the messages screen
 * inside the main window and act on it with simulated clicks and keys. Seeding, opening the screen
 * and selecting a conversation come in that order, because the helpers for bubbles and the
 * composer work on the chat that is then open. Helpers that send input drain the event loop before
 * returning, and those that depend on the store's answers poll until the expected state appears.
 * One index gives a message its id, text and sending time, so a test can name any message by
 * number.
 */
#pragma once

#include "app/core/providers/salon_providers.h"
#include "app/ui/dashboard/dashboard_world.h"
#include "app/ui/kit/dialog_overlay.h"
#include "app/ui/kit/floating_message.h"
#include "app/ui/messages/approve_request_dialog.h"
#include "app/ui/messages/bubble_layout.h"
#include "app/ui/messages/chat_list_view.h"
#include "app/ui/messages/chat_view.h"
#include "app/ui/messages/messages_screen.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace messages_testing {

using namespace state_testing;

// Message i of a conversation is sent i minutes after 08:00 UTC on 1 March 2025.
inline firestore::Timestamp minute(int i) { return firestore::Timestamp::fromDateTime(utcTime(2025, 3, 1, 8).addSecs(60 * i)); }
// Padded with zeros to three digits: 7 gives "m007". Up to 999, ids sorted as text therefore
// follow the sending times.
inline QString messageId(int i) { return QStringLiteral("m%1").arg(i, 3, 10, QLatin1Char('0')); }

inline QStringList ids(const QList<MessageModel>& list) {
    QStringList out;
    for (const MessageModel& m : list) out << m.id();
    return out;
}

// The owner signed in with the salon "s1", a shown main window, and helpers to fill the salon's
// conversations and to drive the messages screen.
class MessagesWorld : public dashboard_testing::DashboardWorld {
protected:
    void putConversation(const QString& id, const QString& clientName, int unread = 0, int lastMinute = 0,
                         firestore::Map extra = {}) {
        // A conversation's ownerId holds the salon's id, not the uid of the signed-in user.
        firestore::Map data{{"ownerId", "s1"},
                            {"clientName", clientName},
                            {"lastMessage", "Bonjour"},
                            {"lastMessageAt", minute(lastMinute)},
                            {"unreadByOwner", unread}};
        // Applied last, so extra can replace a default field as well as add one.
        for (auto& [k, v] : extra) data[k] = v;
        put("conversations/" + id, data);
    }
    // Messages first to last of a client, one a minute.
    void putMessages(const QString& conversation, int first, int last) {
        // Both ends are included: 1 to 3 writes m001, m002 and m003. A last below first writes
        // nothing.
        for (int i = first; i <= last; ++i)
            put("conversations/" + conversation + "/messages/" + messageId(i),
                {{"senderId", "u1"}, {"text", QStringLiteral("message %1").arg(i)}, {"sentAt", minute(i)}, {"type", "text"}});
    }
    QList<firestore::Map> storedMessages(const QString& conversation) {
        QList<firestore::Map> out;
        const firestore::QuerySnapshot snapshot = runTask(db->collection("conversations/" + conversation + "/messages").get());
        for (const auto& doc : snapshot.docs()) out << doc.data();
        return out;
    }

    MessagesScreen* openScreen() {
        // The central widget is the parent, so Qt deletes the screen along with it.
        auto* screen = new MessagesScreen(container, window.centralWidget());
        screen->setGeometry(window.centralWidget()->rect());
        screen->show();
        drainEvents();
        return screen;
    }
    static RecordListModel<ConversationModel>* conversationsOf(MessagesScreen* s) {
        // Unchecked cast: it holds only while the list view is given this model directly, with no
        // proxy model in between.
        return static_cast<RecordListModel<ConversationModel>*>(s->conversationList()->model());
    }
    // Waits for the conversation in the list and clicks its row.
    void select(MessagesScreen* s, const QString& conversationId) {
        // A failed ASSERT leaves this helper only; the calling test runs on.
        ASSERT_TRUE(waitUntil([&] { return conversationsOf(s)->rowOf(conversationId) >= 0; })) << conversationId.toStdString();
        const QModelIndex index = conversationsOf(s)->index(conversationsOf(s)->rowOf(conversationId));
        // The click goes to the viewport because visualRect is given in its coordinates.
        QTest::mouseClick(s->conversationList()->viewport(), Qt::LeftButton, {},
                          s->conversationList()->visualRect(index).center());
        drainEvents();
    }
    static QList<MessageModel> shown(MessagesScreen* s) {
        // Empty while no chat is open, so waiting for zero messages also succeeds before any
        // selection.
        return s->chat() ? s->chat()->list()->messages()->records() : QList<MessageModel>();
    }
    // Waits until the chat shows count messages.
    bool showsMessages(MessagesScreen* s, qsizetype count) {
        return waitUntil([&] { return shown(s).size() == count; });
    }
    void typeAndPressEnter(MessagesScreen* s, const QString& text) {
        s->composer()->setText(text);
        QTest::keyClick(s->composer(), Qt::Key_Return);
        drainEvents();
    }
    // The centre of a message's accept or refuse button in the chat's list, in its viewport.
    QPoint buttonOf(MessagesScreen* s, const QString& messageId, BubbleAction action) {
        ChatListView* list = s->chat()->list();
        const int row = list->messages()->rowOf(messageId);
        EXPECT_GE(row, 0) << messageId.toStdString();
        const QModelIndex index = list->messages()->index(row);
        const MessageModel& message = list->messages()->at(row);
        // The layout is computed again here, so its width (at least 200) and direction must match
        // those the list uses, or the click misses the button.
        const BubbleLayout layout = BubbleLayout::of(message, s->chat()->stateOf(message),
                                                     std::max(200, list->viewport()->width()), list->layoutDirection());
        const QRect button = action == BubbleAction::accept ? layout.accept : layout.refuse;
        // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
        EXPECT_FALSE(button.isEmpty()) << "no such button";
        // The layout's rectangles start from the row's corner, hence the shift into the viewport.
        return list->visualRect(index).topLeft() + button.center();
    }
    void clickButton(MessagesScreen* s, const QString& messageId, BubbleAction action) {
        QTest::mouseClick(s->chat()->list()->viewport(), Qt::LeftButton, {}, buttonOf(s, messageId, action));
        drainEvents();
    }
    // The approval dialog while it is open.
    ApproveRequestDialog* dialog() {
        // Looked up afresh at each call. The helpers that fill and confirm use the result
        // unchecked, so they need the dialog open.
        DialogOverlay* open = DialogOverlay::topmost(&window);
        return open ? open->findChild<ApproveRequestDialog*>() : nullptr;
    }
    // Clicks "Accepter" on the request and waits for its dialog.
    void openApproval(MessagesScreen* s, const QString& requestId) {
        clickButton(s, requestId, BubbleAction::accept);
        ASSERT_TRUE(waitUntil([&] { return dialog() != nullptr; }));
    }
    void fill(const QString& name, const QString& price, const QString& duration) {
        dialog()->findChild<QLineEdit*>("serviceName")->setText(name);
        dialog()->findChild<QLineEdit*>("servicePrice")->setText(price);
        dialog()->findChild<QLineEdit*>("serviceDuration")->setText(duration);
    }
    void confirm() {
        QTest::mouseClick(dialog()->findChild<QPushButton*>("approveConfirm"), Qt::LeftButton);
        drainEvents();
    }
    QString floatingText() {
        FloatingMessage* message = FloatingMessage::current(&window);
        return message ? message->text() : QString();
    }
};

}  // namespace messages_testing
