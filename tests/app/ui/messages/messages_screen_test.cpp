// The messages screen on the embedded store: the conversation list, selecting a conversation,
// sending from the shared composer, paging back through a long conversation and the messages
// that leave the live page, and the screen reached through the shell.

#include "app/ui/messages/conversation_row_delegate.h"
#include "app/ui/messages/initial_avatar.h"
#include "app/ui/shell/desktop_shell.h"
#include "app/ui/shell/sidebar.h"
#include "app/ui/kit/error_view.h"
#include "messages_world.h"

#include <QLabel>
#include <QToolButton>

using namespace messages_testing;
using firestore::Map;
using firestore::Value;

namespace {

// Drives the messages screen as an owner would, with clicks, keys and the scroll bar, against
// documents put in the store, then waits until the list or the store shows the result. Tests on
// this fixture start with no conversation and put what they need. The long conversation's fixture
// opens a chat of 120 messages and resets the read counts, so what it counts afterwards are older
// pages. A further fixture adds one message to that chat before it opens.
class MessagesScreenTest : public MessagesWorld {};

TEST_F(MessagesScreenTest, ListsTheSalonsConversationsLatestFirstWithTheirBadgesAndEmptyState) {
    openSalon();
    // Opened while the salon has no conversation, so the empty state shows first and the rows
    // below must then arrive in the open screen.
    MessagesScreen* s = openScreen();
    ASSERT_TRUE(waitUntil([&] { return s->findChild<QLabel*>("conversationsEmpty")->isVisible(); }));
    EXPECT_EQ(s->findChild<QLabel*>("conversationsEmpty")->text(), "Aucune conversation.");
    EXPECT_EQ(s->findChild<QLabel*>("selectConversation")->text(), "Sélectionnez une conversation");
    EXPECT_TRUE(s->findChild<QLabel*>("selectConversation")->isVisible());
    EXPECT_EQ(s->findChild<QLabel*>("messagesTitle")->text(), "Messages");

    putConversation("u1_s1", "Sara Bennani", 0, 5);
    putConversation("u2_s1", "", 120, 9);
    putConversation("u3_s2", "Autre salon", 1, 10, {{"ownerId", "s2"}});
    // Three conversations are stored but two are expected: u3_s2 belongs to owner key "s2",
    // although it is the newest.
    ASSERT_TRUE(waitUntil([&] { return conversationsOf(s)->rowCount() == 2; }));
    EXPECT_TRUE(s->conversationList()->isVisible());
    // u2_s1 dates from minute 9 and u1_s1 from minute 5, so the later one leads.
    EXPECT_EQ(conversationsOf(s)->at(0).id(), "u2_s1");
    EXPECT_EQ(conversationsOf(s)->at(1).id(), "u1_s1");
    // The pill holds the stored count, with no upper bound; none at 0. An empty name shows "?".
    EXPECT_EQ(ConversationRowDelegate::badgeText(120), "120");
    EXPECT_EQ(ConversationRowDelegate::badgeText(0), "");
    EXPECT_EQ(initial_avatar::initialOf(""), "?");
    EXPECT_EQ(initial_avatar::initialOf("sara"), "S");
}

TEST_F(MessagesScreenTest, ATapOpensTheChatAndResetsTheUnreadCountEveryTime) {
    openSalon();
    putConversation("u1_s1", "Sara Bennani", 3, 5);
    putConversation("u2_s1", "Leila Tazi", 2, 4);
    putMessages("u1_s1", 0, 2);
    MessagesScreen* s = openScreen();
    select(s, "u1_s1");
    ASSERT_NE(s->chat(), nullptr);
    EXPECT_EQ(s->chat()->conversationId(), "u1_s1");
    EXPECT_EQ(s->chat()->findChild<QLabel*>("chatName")->text(), "Sara Bennani");
    EXPECT_EQ(s->chat()->findChild<InitialAvatar*>("chatAvatar")->initial(), "S");
    ASSERT_TRUE(showsMessages(s, 3));
    // The reset is a write of its own after the tap, hence the wait. The other conversation must
    // keep its 2.
    EXPECT_TRUE(waitUntil([&] { return get("conversations/u1_s1").at("unreadByOwner") == Value(0); }));
    EXPECT_EQ(get("conversations/u2_s1").at("unreadByOwner"), Value(2));

    // New client messages raise the badge while the chat stays open; the next tap resets it again
    // and keeps the chat.
    ChatView* chat = s->chat();
    update("conversations/u1_s1", {{"unreadByOwner", 4}});
    select(s, "u1_s1");
    // The same pointer means that a second tap on the selected row does not rebuild the chat.
    EXPECT_EQ(s->chat(), chat);
    EXPECT_TRUE(waitUntil([&] { return get("conversations/u1_s1").at("unreadByOwner") == Value(0); }));

    // Another conversation gets a chat of its own.
    select(s, "u2_s1");
    ASSERT_NE(s->chat(), nullptr);
    EXPECT_EQ(s->chat()->conversationId(), "u2_s1");
    // u2_s1 has no stored message, which the chat can tell only after its first read.
    EXPECT_TRUE(waitUntil([&] { return s->chat()->findChild<QLabel*>("chatEmpty")->isVisible(); }));
    EXPECT_EQ(s->chat()->findChild<QLabel*>("chatEmpty")->text(), "Aucun message pour l'instant.");
}

TEST_F(MessagesScreenTest, TheComposerSendsToTheSelectedConversationAndGetsItsTextBackOnFailure) {
    openSalon();
    putConversation("u1_s1", "Sara", 0, 5);
    putConversation("u2_s1", "Leila", 0, 4);
    MessagesScreen* s = openScreen();
    select(s, "u1_s1");

    SCOPED_TRACE("spaces only are not sent and stay");
    typeAndPressEnter(s, "   ");
    // The text is compared untrimmed: a refused send must not touch what was typed.
    EXPECT_EQ(s->composer()->text(), "   ");
    EXPECT_TRUE(storedMessages("u1_s1").isEmpty());

    SCOPED_TRACE("typed in one chat, sent in the one selected after");
    // The composer belongs to the screen and not to a chat, so its text survives the change of
    // selection and goes to the conversation selected when the button is pressed.
    s->composer()->setText("  À samedi 11h !  ");
    select(s, "u2_s1");
    EXPECT_EQ(s->composer()->text(), "  À samedi 11h !  ");
    QTest::mouseClick(s->sendButton(), Qt::LeftButton);
    // Checked without a wait: the composer empties on sending, before the write is known to
    // succeed. That is why a failure has to put the text back.
    EXPECT_TRUE(s->composer()->text().isEmpty());
    ASSERT_TRUE(showsMessages(s, 1));
    EXPECT_EQ(shown(s).front().text(), "À samedi 11h !");
    EXPECT_EQ(shown(s).front().senderId(), owner.uid);
    EXPECT_TRUE(storedMessages("u1_s1").isEmpty());
    EXPECT_EQ(s->chat()->stateOf(shown(s).front()).kind, BubbleState::Kind::own);

    SCOPED_TRACE("a failed send puts the text back and says so");
    // The failure is set on the conversation's document, but the message must not be stored
    // either, so the count stays at 1.
    backend().failNext("conversations/u2_s1", "unavailable");
    typeAndPressEnter(s, "Vous confirmez ?");
    ASSERT_TRUE(waitUntil([&] { return s->composer()->text() == "Vous confirmez ?"; }));
    EXPECT_EQ(floatingText(), "Le message n'a pas été envoyé (unavailable).");
    EXPECT_EQ(storedMessages("u2_s1").size(), 1);
}

// A conversation of 120 messages, opened on its 50 newest.
class LongConversationTest : public MessagesWorld {
protected:
    // The 120 messages are stored before the screen opens, so the live page holds m070 to m119.
    // The list is taken once the chat exists, and the counts are reset last, so that opening the
    // chat does not count as a page.
    void SetUp() override {
        MessagesWorld::SetUp();
        openSalon();
        putConversation("u1_s1", "Sara", 0, 119);
        putMessages("u1_s1", 0, 119);
        screen = openScreen();
        select(screen, "u1_s1");
        ASSERT_TRUE(showsMessages(screen, 50));
        list = screen->chat()->list();
        backend().resetReadCounts();
    }
    int pageReads() { return backend().readCount("conversations/u1_s1/messages"); }
    // The owner drags the list to its top.
    void scrollToTop() {
        // A scroll bar signals only a change of value. Already at 0, setting 0 would do nothing,
        // so it moves away first: from 0 to 60 and back, or from 300 to 50 and then 0. A value of
        // exactly 50 goes to 60, so the first step is a change as well.
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->value() > 50 ? 50 : 60);
        list->verticalScrollBar()->setValue(0);
        // Ends on success and on failure alike, so the tests check themselves what was read.
        waitUntil([&] { return !screen->chat()->pages().isLoading(); });
    }
    // Measured from the top of the view, so it changes when the list scrolls and also when rows
    // above grow or go.
    int topOf(const QString& id) { return list->visualRect(list->messages()->index(list->messages()->rowOf(id))).top(); }

    MessagesScreen* screen = nullptr;
    ChatListView* list = nullptr;
};

TEST_F(LongConversationTest, OpensOnTheNewestAndPagesBack50Then20ThenStops) {
    EXPECT_EQ(shown(screen).back().id(), messageId(119));
    EXPECT_TRUE(list->isAtNewest());
    // Without this room the list would open already near its top, and the scrolling tests would
    // not start from a quiet state.
    EXPECT_GT(list->verticalScrollBar()->maximum(), ChatListView::kNearTop) << "the page fills more than the view";

    scrollToTop();
    EXPECT_EQ(shown(screen).size(), 100);
    EXPECT_EQ(pageReads(), 1);
    scrollToTop();
    // Only m000 to m019 are left for the second page: 100 + 20 = 120.
    EXPECT_EQ(shown(screen).size(), 120);
    EXPECT_EQ(ids(shown(screen)).front(), messageId(0));
    EXPECT_EQ(pageReads(), 2);
    EXPECT_TRUE(screen->chat()->pages().hasMore()) << "a short page does not end the reading";
    scrollToTop();
    // The third read finds nothing, and that empty page is what ends the reading.
    EXPECT_EQ(pageReads(), 3);
    EXPECT_FALSE(screen->chat()->pages().hasMore());
    for (int i = 0; i < 3; ++i) scrollToTop();
    EXPECT_EQ(pageReads(), 3) << "no read after the empty page";
    EXPECT_EQ(shown(screen).size(), 120);
}

TEST_F(LongConversationTest, AnOlderPageGoesAboveWithoutMovingWhatIsInView) {
    // Starts 40 px outside the zone that loads a page, so the positions are taken before a read
    // begins.
    list->verticalScrollBar()->setValue(ChatListView::kNearTop + 40);
    const QModelIndex top = list->indexAt(QPoint(list->viewport()->width() / 2, 0));
    // Kept by id, since the row number shifts by 50 when the older page goes in above.
    const QString topId = list->messages()->at(top.row()).id();
    const int before = topOf(topId);
    list->verticalScrollBar()->setValue(ChatListView::kNearTop - 10);  // the owner nears the top by 50 px
    ASSERT_TRUE(waitUntil([&] { return shown(screen).size() == 100; }));
    // Going from kNearTop + 40 to kNearTop - 10 scrolls up by 50 px, which moves each row down by
    // 50. Any other shift would come from the inserted page.
    EXPECT_EQ(topOf(topId), before + 50) << "the rows in view stay where the owner scrolled them";
    // The bar's value grows by the height of the new rows, which takes the view out of the loading
    // zone; otherwise one page could set off the next.
    EXPECT_GT(list->verticalScrollBar()->value(), ChatListView::kNearTop);
}

TEST_F(LongConversationTest, AFailedPageIsReadAgainOnTheNextScroll) {
    backend().failNext("conversations/u1_s1/messages", "unavailable");
    scrollToTop();
    // Still the live page alone, and hasMore stays true, so the next scroll may try again.
    EXPECT_EQ(shown(screen).size(), 50) << "the page was not read";
    EXPECT_FALSE(screen->chat()->pages().isLoading());
    EXPECT_TRUE(screen->chat()->pages().hasMore());
    EXPECT_FALSE(screen->chat()->findChild<QWidget*>("olderSpinner")->isVisible());
    scrollToTop();
    EXPECT_EQ(shown(screen).size(), 100);
    // One and not two: the failed read is not in the store's count.
    EXPECT_EQ(pageReads(), 1);
}

// The same conversation where the client's message m070, the oldest of the live page's time,
// got its automatic reply in the same instant: the reply takes the live page's last place.
class SameInstantConversationTest : public LongConversationTest {
protected:
    // The reply is stored before the base fixture runs, because that one opens the chat and reads
    // the live page.
    void SetUp() override {
        put("conversations/u1_s1/messages/m070r",
            {{"senderId", "bot_s1"}, {"text", "Merci, nous revenons vers vous."}, {"sentAt", minute(70)}});
        LongConversationTest::SetUp();
    }
};

TEST_F(SameInstantConversationTest, TheMessageBesideTheLivePagesOldestComesWithTheNextPage) {
    // The live page is m070r and m071 to m119, 50 in all. m070 has the same time as the oldest one
    // shown but is not in it, so a next page cut by time alone would skip it.
    ASSERT_EQ(ids(shown(screen)).front(), "m070r");
    scrollToTop();
    scrollToTop();
    const QStringList all = ids(shown(screen));
    // The first page brings m021 to m070, the second the remaining 21: 50 + 50 + 21 = 121.
    EXPECT_EQ(all.size(), 121);
    // The messages start at m000, so index 69 is m069, and the two of the same instant follow in
    // the order of their ids.
    EXPECT_EQ(all.mid(69, 3), (QStringList{messageId(69), messageId(70), "m070r"}));
}

TEST_F(LongConversationTest, MessagesThatLeaveTheLivePageStayInViewAndNewOnesComeAtTheBottom) {
    scrollToTop();
    ASSERT_EQ(shown(screen).size(), 100);
    // A row well inside the loaded range, whose position must survive both the new rows and the
    // shift of the live page.
    const int anchor = topOf(messageId(25));

    // Three client messages arrive: the live page drops m070..m072 at its old end.
    for (int i = 120; i <= 122; ++i)
        put("conversations/u1_s1/messages/" + messageId(i),
            {{"senderId", "u1"}, {"text", QStringLiteral("message %1").arg(i)}, {"sentAt", minute(i)}});
    // m020 to m122 make 103. The three that left the live page are kept, or the count would stay
    // at 100.
    ASSERT_TRUE(showsMessages(screen, 103));
    QStringList expected;
    for (int i = 20; i <= 122; ++i) expected << messageId(i);
    EXPECT_EQ(ids(shown(screen)), expected);
    EXPECT_EQ(topOf(messageId(25)), anchor) << "the owner reading older messages is not moved";

    // Back at the newest message, the view follows what arrives.
    list->scrollToNewest();
    put("conversations/u1_s1/messages/" + messageId(123), {{"senderId", "u1"}, {"text", "encore"}, {"sentAt", minute(123)}});
    // The wait comes first, so the check below is made with the new row already in the list.
    ASSERT_TRUE(showsMessages(screen, 104));
    EXPECT_TRUE(list->isAtNewest());
}

TEST_F(MessagesScreenTest, AFailedLivePageShowsTheErrorInPlaceOfTheList) {
    openSalon();
    putConversation("u1_s1", "Sara", 0, 5);
    // A text where a boolean belongs makes this message unreadable, and that one message fails the
    // whole live page.
    put("conversations/u1_s1/messages/bad", {{"senderId", "u1"}, {"sentAt", minute(1)}, {"isAutoReply", "oui"}});
    MessagesScreen* s = openScreen();
    select(s, "u1_s1");
    auto* error = s->chat()->findChild<ErrorView*>();
    ASSERT_TRUE(waitUntil([&] { return error->isVisible(); }));
    // Only the start is compared, which leaves the rest of the message free to change.
    EXPECT_TRUE(error->message().startsWith("Erreur: invalid-argument")) << error->message().toStdString();

    // Once the message is mended, "Réessayer" reads the page again.
    update("conversations/u1_s1/messages/bad", {{"isAutoReply", true}});
    ASSERT_NE(error->retryButton(), nullptr);
    // Mending the document is followed by a click, as the retry is what this test has to prove.
    QTest::mouseClick(error->retryButton(), Qt::LeftButton);
    EXPECT_TRUE(showsMessages(s, 1));
    EXPECT_FALSE(error->isVisible());
}

TEST_F(MessagesScreenTest, NothingShowsWithoutASignedInUser) {
    // Stores the salon without signing in, so the screen opens with no user.
    putSalon();
    MessagesScreen* s = openScreen();
    EXPECT_FALSE(s->conversationList()->isVisible());
    EXPECT_FALSE(s->composer()->isVisible());
    signIn();
    // The same screen must react to the sign-in. Either widget will do, as what counts is that the
    // signed-in view has replaced the blank one.
    EXPECT_TRUE(waitUntil([&] { return s->conversationList()->isVisible() ||
                                       s->findChild<QLabel*>("conversationsEmpty")->isVisible(); }));
}

TEST_F(MessagesScreenTest, TheShellOpensTheSectionAndTheOwnerAnswersAClient) {
    openSalon();
    putConversation("u1_s1", "Sara Bennani", 2, 5);
    // Minutes 5, 6 and 7 fix the order in the list: the question first, the automatic reply
    // second, the request last. The checks by position below rely on it.
    put("conversations/u1_s1/messages/q", {{"senderId", "u1"}, {"text", "Un créneau samedi ?"}, {"sentAt", minute(5)}});
    put("conversations/u1_s1/messages/bot", {{"senderId", "bot_salon"}, {"text", "Merci, nous revenons vers vous."},
                                             {"sentAt", minute(6)}});
    put("conversations/u1_s1/messages/req", {{"senderId", "u1"}, {"text", "Un chignon de mariée ?"},
                                             {"type", "custom_request"}, {"sentAt", minute(7)}});
    auto* shell = new DesktopShell(container);
    // The window takes ownership of the shell, so the test does not delete it.
    window.setCentralWidget(shell);
    drainEvents();
    // The sidebar's item and the section's view share the index 11. The cast gives null for a view
    // of another type, hence the assertion before its use.
    QTest::mouseClick(shell->sidebar()->item(11), Qt::LeftButton);
    auto* s = qobject_cast<MessagesScreen*>(shell->sectionView(11));
    ASSERT_NE(s, nullptr);
    select(s, "u1_s1");
    ASSERT_TRUE(showsMessages(s, 3));
    EXPECT_EQ(s->chat()->stateOf(shown(s)[1]).kind, BubbleState::Kind::automatic);
    EXPECT_EQ(s->chat()->stateOf(shown(s).front()).kind, BubbleState::Kind::client);

    SCOPED_TRACE("the request accepted into a service for the client");
    openApproval(s, "req");
    fill("Chignon mariée", "350", "90");
    confirm();
    ASSERT_TRUE(waitUntil([&] { return dialog() == nullptr; }));
    const firestore::Array services = get("salons/s1").at("services").toArray();
    ASSERT_FALSE(services.empty());
    EXPECT_EQ(services.back().toMap().at("name"), Value("Chignon mariée"));
    // No clientId is given for this conversation, and the service is then visible to "u1".
    EXPECT_EQ(services.back().toMap().at("visibleTo"), Value(firestore::Array{Value("u1")}));
    EXPECT_EQ(get("conversations/u1_s1/messages/req").at("customRequestStatus"), Value("approved"));
    // The request is still the last message here; the answer below takes that place.
    const BubbleState request = s->chat()->stateOf(shown(s).back());
    EXPECT_TRUE(request.approved);
    EXPECT_FALSE(request.showsActions);

    SCOPED_TRACE("an answer sent from the composer");
    typeAndPressEnter(s, "Oui, à 11h avec Salma.");
    ASSERT_TRUE(showsMessages(s, 4));
    EXPECT_EQ(shown(s).back().text(), "Oui, à 11h avec Salma.");
    EXPECT_EQ(get("conversations/u1_s1").at("lastMessage"), Value("Oui, à 11h avec Salma."));
    // Selecting the chat brought the count from 2 to 0, and the owner's own answer must not raise
    // it again.
    EXPECT_EQ(get("conversations/u1_s1").at("unreadByOwner"), Value(0));

    // Another section and back: the selection and the composer's text are kept.
    s->composer()->setText("Brouillon");
    QTest::mouseClick(shell->sidebar()->item(0), Qt::LeftButton);
    QTest::mouseClick(shell->sidebar()->item(11), Qt::LeftButton);
    // The same pointer shows that the section was kept while hidden and not built again, which is
    // how the draft and the selection survive.
    EXPECT_EQ(shell->sectionView(11), s);
    EXPECT_EQ(s->composer()->text(), "Brouillon");
    EXPECT_EQ(s->chat()->conversationId(), "u1_s1");
}

}  // namespace
