// MessageService and the conversation state: pages of messages, the owner's writes and their
// refusal outside the owner's salon, and listeners that close when nothing watches them.

#include "app/core/providers/message_providers.h"
#include "app/core/services/message_service.h"
#include "app/core/providers/state_world.h"

using firestore::Map;
using firestore::Timestamp;
using firestore::Value;
using namespace state_testing;

namespace {

// Keeps the list's order, so a comparison with the result checks the order of the records as well
// as which ones are there.
QStringList ids(const QList<MessageModel>& list) {
    QStringList out;
    for (const auto& m : list) out << m.id();
    return out;
}
// Pads the number to two digits, so messageId(7) is "m07" and the ids sort as their numbers do up
// to 99. With a plain "m7", an order by id would put "m10" before it.
QString messageId(int i) { return QStringLiteral("m%1").arg(i, 2, 10, QLatin1Char('0')); }
// The minute carries the index, so a higher i is a later message. The tests here stay at 50 or
// below, within the one hour.
Timestamp sentAt(int i) { return utc(2025, 3, 1, 8, i); }

// Starts each test signed in as the owner, with a second salon, s2, that belongs to someone else.
// The conversation u1_s1 has its two unread counters at different values, 2 for the client and 4
// for the owner, so a write to the wrong counter shows.
class MessagesTest : public StateWorld {
protected:
    MessagesTest() {
        putSalon();
        put("salons/s2", {{"ownerId", "someone-else"}, {"createdAt", utc(2024, 1, 1)}});
        put("conversations/u1_s1", {{"ownerId", "s1"}, {"clientName", "Sara"}, {"unreadByClient", 2},
                                    {"unreadByOwner", 4}, {"lastMessageAt", utc(2025, 3, 1)}});
        // Signing in comes last, once the salon and the conversation are stored. A test that needs
        // a signed-out user has to sign out itself.
        signIn();
    }
    // Stores m00 up to count - 1, one minute apart, so that order by time and order by id agree.
    void putMessages(int count) {
        for (int i = 0; i < count; ++i)
            put("conversations/u1_s1/messages/" + messageId(i), {{"senderId", "u1"}, {"text", "hello"}, {"sentAt", sentAt(i)}});
    }
    // Gives the stored fields without the document ids. A conversation without messages, or
    // without a document of its own, gives an empty list, which the tests use to show that nothing
    // was written.
    QList<Map> messagesOf(const QString& conversation) {
        QList<Map> out;
        // The snapshot outlives the loop: its documents live in it.
        const firestore::QuerySnapshot snapshot = runTask(db->collection("conversations/" + conversation + "/messages").get());
        for (const auto& doc : snapshot.docs()) out << doc.data();
        return out;
    }

    // A message of u1_s1 as the live page delivers it.
    MessageModel stored(const QString& id) {
        // Reading the stored document back gives the model the id and time that are in the
        // database, and these two are what the older page is cut off at.
        return MessageModel::fromFirestore(runTask(db->doc("conversations/u1_s1/messages/" + id).get()));
    }

    // Members are built before the constructor's body runs, so the service exists before signIn().
    // It has to look up the user at each call, which the signed-out step of the refusal test
    // relies on too.
    MessageService service;
};

// Stores one message more than a page holds. Of m00 to m50 the live page has m01 to m50, and m00
// can be reached through an older page alone.
TEST_F(MessagesTest, TheLivePageHoldsThe50NewestAndOlderPagesComeStrictlyBefore) {
    putMessages(51);
    // A query ordered by a field passes over documents that lack it, so this message must not take
    // one of the 50 places.
    put("conversations/u1_s1/messages/noTime", {{"senderId", "u1"}, {"text", "not sent yet"}});
    keep(conversationMessagesProvider("u1_s1"));
    QStringList newest;
    // Starts at 1 because m00 is the message that falls off the page.
    for (int i = 1; i <= 50; ++i) newest << messageId(i);
    EXPECT_EQ(ids(dataWhen(conversationMessagesProvider("u1_s1"), [](const auto& l) { return !l.isEmpty(); })), newest)
        << "oldest first; the oldest of 51 and the message without a time are left out";

    // The front is m01, as the list runs from oldest to newest, so the older page before it has
    // m00 as its single message.
    const MessageModel oldestOfPage = container.read(conversationMessagesProvider("u1_s1")).value().front();
    EXPECT_EQ(ids(runTask(service.getOlderMessages("u1_s1", oldestOfPage))), QStringList{"m00"});
    // Before m50 there are exactly 50 messages, m00 to m49, so this page is full. Had the end been
    // inclusive, m50 would have pushed m00 out.
    const QList<MessageModel> before50 = runTask(service.getOlderMessages("u1_s1", stored(messageId(50))));
    // Stops the test here on a wrong size, since front() and back() may not be called on an empty
    // list.
    ASSERT_EQ(before50.size(), 50);
    EXPECT_EQ(before50.front().id(), "m00");
    EXPECT_EQ(before50.back().id(), "m49") << "the message the page ends at is left out";
    // Nothing is older than m00, so paging ends with an empty list and not with an error.
    EXPECT_TRUE(runTask(service.getOlderMessages("u1_s1", stored(messageId(0)))).isEmpty());
}

// Each page ends where the one after it began, by time to the nanosecond and then by id, so
// no message falls between two pages.
TEST_F(MessagesTest, AnOlderPageGoesOnJustBeforeItsOldestMessage) {
    // Both cases give "a" and "b" times that a cut-off in milliseconds would confuse. The second
    // differs by 800,000 nanoseconds, from 0.1 ms to 0.9 ms of the same second.
    struct Case {
        const char* name;
        Timestamp sharedOrClose;  // the time of "b", the page's oldest message
        Timestamp other;          // the time of "a", written with it
    };
    const Timestamp t = sentAt(30);
    const Case cases[] = {
        // A client's message and its automatic reply, written in one batch.
        {"SameInstant", t, t},
        // Apart by less than a millisecond: a date-time cannot tell them apart.
        {"SameMillisecond", Timestamp{t.seconds, 900'000}, Timestamp{t.seconds, 100'000}},
    };
    // The three ids are the same in both cases, so each pass overwrites the documents of the one
    // before and the expected pages need no clean-up.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString conversation = QStringLiteral("conversations/u1_s1/messages/");
        put(conversation + "a", {{"senderId", "u1"}, {"text", "hello"}, {"sentAt", c.other}});
        put(conversation + "b", {{"senderId", "bot_s1"}, {"text", "reply"}, {"sentAt", c.sharedOrClose}});
        // One minute earlier than the pair, it shows that the page goes on past the close
        // neighbour.
        put(conversation + "early", {{"senderId", "u1"}, {"text", "before"}, {"sentAt", sentAt(29)}});
        // With equal times the id decides: "a" sorts before "b" and so belongs to the page before
        // "b". A cut-off by time alone would lose it here.
        EXPECT_EQ(ids(runTask(service.getOlderMessages("u1_s1", stored("b")))), (QStringList{"early", "a"}));
        // The opposite direction: "b" has the same or a later time and a higher id, so it must not
        // come back in the page before "a".
        EXPECT_EQ(ids(runTask(service.getOlderMessages("u1_s1", stored("a")))), QStringList{"early"});
    }
}

// Checks both halves of the batch, the new message and the conversation's summary of it, and then
// that neither half is written when the other cannot be.
TEST_F(MessagesTest, SendingWritesTheTrimmedTextWithTheConversationInOneBatch) {
    // White space stands at both ends and also around the inner line break. The trim may remove
    // the outer part, while the break and the space after it stay.
    runTask(service.sendMessage("u1_s1", owner.uid, "  Bonjour Sara,\n à demain \n"));
    const QList<Map> messages = messagesOf("u1_s1");
    ASSERT_EQ(messages.size(), 1);
    const Map& m = messages.front();
    // The count catches an extra key, which the checks of the single values below would miss.
    EXPECT_EQ(m.size(), 4u) << "senderId, text, sentAt and type only";
    EXPECT_EQ(m.at("senderId"), Value(owner.uid));
    EXPECT_EQ(m.at("text"), Value("Bonjour Sara,\n à demain"));
    EXPECT_EQ(m.at("type"), Value("text"));
    // The time of sending is not fixed by the test, so its type is checked and not its value.
    EXPECT_TRUE(m.at("sentAt").isTimestamp());
    const Map conversation = get("conversations/u1_s1");
    EXPECT_EQ(conversation.at("lastMessage"), Value("Bonjour Sara,\n à demain"));
    EXPECT_TRUE(conversation.at("lastMessageAt").isTimestamp());
    // The fixture's 2 goes up by one. The counter is added to and not set, since a fresh count
    // would give 1.
    EXPECT_EQ(conversation.at("unreadByClient"), Value(3));

    // Without the conversation document the batch writes nothing at all.
    EXPECT_THROW(runTask(service.sendMessage("u9_s1", owner.uid, "Bonjour")), async::CloudError);
    // Messages can exist below a conversation that has no document, so the collection itself has
    // to be looked at to know that none was left behind.
    EXPECT_TRUE(messagesOf("u9_s1").isEmpty());
}

// Follows one request through a rejection and then an approval, to show which keys each write
// touches.
TEST_F(MessagesTest, MarkingReadAndDecidingOnARequestWriteOnlyTheirKeys) {
    put("conversations/u1_s1/messages/req", {{"type", "custom_request"}, {"proposedPrice", 99}, {"sentAt", sentAt(1)}});
    runTask(service.markReadByOwner("u1_s1"));
    EXPECT_EQ(get("conversations/u1_s1").at("unreadByOwner"), Value(0));
    // Marking as read must fail on a missing conversation and not create one that holds nothing
    // but a counter.
    EXPECT_THROW(runTask(service.markReadByOwner("u9_s1")), async::CloudError) << "no such conversation";

    runTask(service.updateCustomRequest("u1_s1", "req", "rejected"));
    // The whole document is compared, so a rejection may add its status and nothing more; the
    // client's price of 99 stays.
    EXPECT_EQ(get("conversations/u1_s1/messages/req"),
              (Map{{"type", "custom_request"}, {"proposedPrice", 99}, {"sentAt", sentAt(1)}, {"customRequestStatus", "rejected"}}));
    // The last argument holds the owner's price, duration and service name. They are written along
    // with the status, and 150.0 replaces the proposed 99.
    runTask(service.updateCustomRequest("u1_s1", "req", "approved", {150.0, 45, QStringLiteral("Coupe enfant")}));
    const Map approved = get("conversations/u1_s1/messages/req");
    EXPECT_EQ(approved.at("customRequestStatus"), Value("approved"));
    EXPECT_EQ(approved.at("proposedPrice"), Value(150.0));
    EXPECT_EQ(approved.at("proposedDuration"), Value(45));
    EXPECT_EQ(approved.at("proposedServiceName"), Value("Coupe enfant"));
}

// Tries each of the three writes on conversations that are not the owner's, then compares the
// stored documents to show that the refusal came before the write.
TEST_F(MessagesTest, WritesOutsideTheOwnersSalonAreRefusedBeforeAnythingIsWritten) {
    // The conversation's own keys claim the owner's salon; only its id counts.
    put("conversations/u1_s2", {{"ownerId", "s1"}, {"salonId", "s1"}, {"unreadByOwner", 1}});
    put("conversations/u1_s2/messages/req", {{"type", "custom_request"}});
    // This document has the salon's bare id as its own, so the case without an underscore is
    // refused for its id and not because the document is missing.
    put("conversations/s1", {{"ownerId", "s1"}, {"unreadByOwner", 1}});
    // Each id breaks one rule: it must end in an underscore and the id of a salon the user owns,
    // have a client part before that, and hold no slash. The last one would address a document
    // below u1_s1, a conversation the owner may write to.
    const std::pair<const char*, QString> conversations[] = {
        {"another owner's salon", "u1_s2"},
        {"no salon of that id", "u1_nosalon"},
        {"no client part", "_s1"},
        {"no underscore", "s1"},
        {"a path below a conversation", "u1_s1/messages/x"},
    };
    // Takes a callable, so that the exception is caught around the call itself. ADD_FAILURE
    // records the missing refusal and lets the other cases run; an exception of another type
    // leaves the helper and fails the test.
    auto expectRefused = [](auto&& run, const char* code) {
        try {
            run();
            ADD_FAILURE() << "not refused";
        } catch (const async::CloudError& e) {
            EXPECT_EQ(e.code(), code);
        }
    };
    for (const auto& [why, id] : conversations) {
        SCOPED_TRACE(why);
        expectRefused([&] { runTask(service.sendMessage(id, owner.uid, "Bonjour")); }, "permission-denied");
        expectRefused([&] { runTask(service.markReadByOwner(id)); }, "permission-denied");
        expectRefused([&] { runTask(service.updateCustomRequest(id, "req", "approved")); }, "permission-denied");
    }
    EXPECT_EQ(get("conversations/u1_s2"), (Map{{"ownerId", "s1"}, {"salonId", "s1"}, {"unreadByOwner", 1}}));
    EXPECT_EQ(get("conversations/u1_s2/messages/req"), (Map{{"type", "custom_request"}}));
    EXPECT_EQ(get("conversations/s1"), (Map{{"ownerId", "s1"}, {"unreadByOwner", 1}}));
    // The one message is the request stored above, so the refused send added none.
    EXPECT_EQ(messagesOf("u1_s2").size(), 1);

    // A trace lasts until the end of its scope, here the end of the test, so a failure in the
    // signed-out part prints this text as well.
    SCOPED_TRACE("a sender other than the signed-in user, a message id with a slash");
    expectRefused([&] { runTask(service.sendMessage("u1_s1", "bot_reply", "Bonjour")); }, "permission-denied");
    // The slashes would turn the id into a path to a document two levels below the message, so it
    // is refused although the conversation is the owner's.
    expectRefused([&] { runTask(service.updateCustomRequest("u1_s1", "req/x/y", "approved")); }, "permission-denied");
    EXPECT_TRUE(messagesOf("u1_s1").isEmpty());

    SCOPED_TRACE("signed out");
    // Signing out comes after every check that needs the owner. From here the code is
    // "unauthenticated" and no longer "permission-denied".
    runTask(client->signOut());
    expectRefused([&] { runTask(service.markReadByOwner("u1_s1")); }, "unauthenticated");
    EXPECT_EQ(get("conversations/u1_s1").at("unreadByOwner"), Value(4));
}

// The approved service that the approval tests share. Member and picture are left out by default,
// so a test can tell a key that was not written from an empty one.
MessageService::ApprovedService braids(std::optional<QString> member = {}, std::optional<QString> image = {}) {
    return {QStringLiteral("Tresses africaines"), 12.5, 90, std::move(member), std::move(image)};
}

// Approving writes to two documents: the salon gets a service visible to that one client, and the
// request gets its status and the agreed values.
TEST_F(MessagesTest, ApprovingAppendsTheClientsServiceAndMarksTheRequestTogether) {
    // The salon already has a service, so an approval that replaced the list and did not append to
    // it would be noticed.
    const Map haircut{{"name", "Coupe"}, {"price", 100.0}, {"duration", 30}, {"category", "Coiffure"}};
    update("salons/s1", {{"services", firestore::Array{Value(haircut)}}});
    // This salon has no services key at all, so its first approval has to create the list. The
    // underscore in its id also rules out splitting a conversation id at its last underscore.
    put("salons/s_2", {{"ownerId", owner.uid}, {"createdAt", utc(2024, 1, 1)}});
    put("conversations/u1_s1/messages/req", {{"type", "custom_request"}, {"sentAt", sentAt(1)}});
    // The stored clientId differs from the id's client part, "u7", so the result shows which of
    // the two is used: the stored one.
    put("conversations/u7_s1", {{"ownerId", "s1"}, {"clientId", "client-7"}});
    put("conversations/u7_s1/messages/req", {{"type", "custom_request"}, {"customRequestStatus", "pending"}});
    // The conversation itself has no document here, just the message below it, so the client can
    // come from the id alone.
    put("conversations/u1_s_2/messages/req", {{"type", "custom_request"}});
    const struct {
        const char* why;
        QString salon;
        QString conversation;
        MessageService::ApprovedService service;
        QString client;
    } cases[] = {
        {"no client id stored: the id's client part", "s1", "u1_s1", braids(), "u1"},
        {"the stored client id, a member and a picture", "s1", "u7_s1", braids("Salma", "file:///p.png"), "client-7"},
        {"a salon id holding an underscore", "s_2", "u1_s_2", braids(), "u1"},
    };
    // The first two cases share s1, so its list grows from one to two to three services and the
    // size is always compared with the list read just before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const firestore::Array before = get("salons/" + c.salon).count("services")
                                            ? get("salons/" + c.salon).at("services").toArray()
                                            : firestore::Array{};
        runTask(service.approveCustomRequest(c.salon, c.conversation, "req", c.service));

        const firestore::Array services = get("salons/" + c.salon).at("services").toArray();
        // Has to hold before the next line: std::equal is given no end for the second list and
        // reads as many services as there were before.
        ASSERT_EQ(services.size(), before.size() + 1);
        EXPECT_TRUE(std::equal(before.begin(), before.end(), services.begin())) << "the stored services are kept";
        // Built key by key and compared as a whole further down, so a member or picture key
        // written without a value would fail the first and third case.
        Map expected{{"name", "Tresses africaines"},
                     {"category", "Personnalisé"},
                     {"price", 12.5},
                     {"duration", 90},
                     {"description", ""},
                     {"visibleTo", firestore::Array{Value(c.client)}}};
        if (c.service.memberName) expected["assignedMembers"] = firestore::Array{Value(*c.service.memberName)};
        if (c.service.imageUrl) expected["imageUrl"] = *c.service.imageUrl;
        EXPECT_EQ(services.back(), Value(expected));

        const Map message = get("conversations/" + c.conversation + "/messages/req");
        EXPECT_EQ(message.at("customRequestStatus"), Value("approved"));
        EXPECT_EQ(message.at("proposedPrice"), Value(12.5));
        EXPECT_EQ(message.at("proposedDuration"), Value(90));
        EXPECT_EQ(message.at("proposedServiceName"), Value("Tresses africaines"));
    }
}

// Lets the approval fail in two ways, at the commit and through a missing message, and expects
// both documents unchanged each time.
TEST_F(MessagesTest, AnApprovalThatFailsWritesNeitherTheServiceNorTheStatus) {
    put("conversations/u1_s1/messages/req", {{"type", "custom_request"}, {"customRequestStatus", "pending"}});
    const Map salonBefore = get("salons/s1");
    const Map requestBefore = get("conversations/u1_s1/messages/req");

    SCOPED_TRACE("the commit fails");
    // The failure is set on the message while the salon is a separate document, so a service
    // written on its own would stay behind and show.
    backend().failNext("conversations/u1_s1/messages/req", "unavailable");
    EXPECT_THROW(runTask(service.approveCustomRequest("s1", "u1_s1", "req", braids())), async::CloudError);
    EXPECT_EQ(get("salons/s1"), salonBefore);
    EXPECT_EQ(get("conversations/u1_s1/messages/req"), requestBefore);

    SCOPED_TRACE("the message does not exist");
    EXPECT_THROW(runTask(service.approveCustomRequest("s1", "u1_s1", "gone", braids())), async::CloudError);
    EXPECT_EQ(get("salons/s1"), salonBefore);
    // The failed approval must not create the message it was meant to update.
    EXPECT_FALSE(runTask(db->doc("conversations/u1_s1/messages/gone").get()).exists());
}

// The salon is named twice in a call, by the caller and by the conversation's id. Both have to
// agree, and the salon has to be the owner's.
TEST_F(MessagesTest, AnApprovalOutsideTheOwnersSalonIsRefusedWithoutWriting) {
    // Requests are stored in both conversations, so these cases cannot be refused just because
    // there is no message.
    put("conversations/u1_s2/messages/req", {{"type", "custom_request"}});
    put("conversations/u1_s1/messages/req", {{"type", "custom_request"}});
    const Map salonBefore = get("salons/s1");
    const Map otherBefore = get("salons/s2");
    // "u1_s1_s2" contains "_s1" but ends in "_s2", so a search inside the id would wrongly accept
    // it. In the third case id and salon agree, and the owner of s2 alone decides. The last would
    // match on a bare underscore if an empty salon id were allowed.
    const struct {
        const char* why;
        QString salon;
        QString conversation;
    } cases[] = {
        {"the id names another salon", "s1", "u1_s2"},
        {"the id names the owner's salon inside another", "s1", "u1_s1_s2"},
        {"another owner's salon named by the caller", "s2", "u1_s2"},
        {"no client part", "s1", "_s1"},
        {"a path in the id", "s1", "u1/messages/x_s1"},
        {"no salon", "", "u1_"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        try {
            runTask(service.approveCustomRequest(c.salon, c.conversation, "req", braids()));
            ADD_FAILURE() << "not refused";
        } catch (const async::CloudError& e) {
            EXPECT_EQ(e.code(), "permission-denied");
        }
    }
    EXPECT_EQ(get("salons/s1"), salonBefore);
    EXPECT_EQ(get("salons/s2"), otherBefore);
    EXPECT_EQ(get("conversations/u1_s2/messages/req"), (Map{{"type", "custom_request"}}));
    EXPECT_EQ(get("conversations/u1_s1/messages/req"), (Map{{"type", "custom_request"}}));
}

// Needs no fixture, as the function works on the two strings alone.
TEST(MessageServiceIds, TheClientPartIsWhatPrecedesTheSalonsIdAtTheEnd) {
    // The salon's id and the underscore before it are taken off the end, so either part may hold
    // underscores: "u_1_s1" with "s1" gives "u_1", and "u1_s_2" with "s_2" gives "u1". "u1_xs1"
    // ends in "s1" without the underscore directly before it and gives nothing.
    const struct {
        const char* conversation;
        const char* salon;
        std::optional<QString> client;
    } cases[] = {
        {"u1_s1", "s1", "u1"},      {"u1_s_2", "s_2", "u1"},  {"u_1_s1", "s1", "u_1"}, {"u1_s2", "s1", {}},
        {"u1s1", "s1", {}},         {"_s1", "s1", {}},        {"s1", "s1", {}},        {"u1_", "", {}},
        {"a/b_s1", "s1", {}},       {"u1_xs1", "s1", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MessageService::clientPartOf(c.conversation, c.salon), c.client) << c.conversation << " " << c.salon;
}

// The list is chosen by ownerId, which holds the salon's id and not the user's, and is sorted by
// the last message's time.
TEST_F(MessagesTest, TheConversationListHoldsTheSalonsByOwnerIdLatestFirst) {
    put("conversations/u2_s1", {{"ownerId", "s1"}, {"lastMessageAt", utc(2025, 3, 2)}});
    put("conversations/u3_s1", {{"ownerId", "s1"}});  // never had a message time: not listed
    // The latest of them all, it would come first if the other salon's conversations were not left
    // out.
    put("conversations/u4_s2", {{"ownerId", "s2"}, {"lastMessageAt", utc(2025, 3, 3)}});
    keep(ownerConversationsProvider);
    const auto list = dataWhen(ownerConversationsProvider, [](const auto& l) { return !l.isEmpty(); });
    QStringList listed;
    for (const auto& c : list) listed << c.id();
    EXPECT_EQ(listed, (QStringList{"u2_s1", "u1_s1"}));
    EXPECT_EQ(list.back().clientName(), "Sara");
    EXPECT_EQ(list.back().unreadByOwner(), 4);
}

// The fixture has signed in and stored a conversation, so an empty list here comes from having no
// salon and not from having no data.
TEST_F(MessagesTest, WithoutASalonTheConversationListIsEmptyWithoutAQuery) {
    runTask(client->signOut());
    // Clears what the set-up has read, so that a count of 0 speaks for the provider alone.
    backend().resetReadCounts();
    keep(ownerConversationsProvider);
    EXPECT_TRUE(data(ownerConversationsProvider).isEmpty());
    EXPECT_EQ(backend().readCount("conversations"), 0);
}

TEST_F(MessagesTest, AConversationsListenerClosesWhenNothingWatchesItAnyMore) {
    putMessages(3);
    // Taken before the first page is watched; listeners that belong to the fixture would otherwise
    // count as the pages' own.
    const int before = backend().listenerCount();
    // Just u1_s1 has messages. The other two still cost a listener each, which is why three are
    // expected.
    for (const char* id : {"u1_s1", "u2_s1", "u3_s1"}) keep(conversationMessagesProvider(id));
    EXPECT_EQ(dataWhen(conversationMessagesProvider("u1_s1"), [](const auto& l) { return l.size() == 3; }).size(), 3);
    EXPECT_EQ(backend().listenerCount(), before + 3);

    releaseAll();
    // Closing is not expected to be done when releaseAll() returns; five rounds of events give it
    // time.
    for (int i = 0; i < 5; ++i) drainEvents();
    EXPECT_EQ(backend().listenerCount(), before);
    // The provider's state must go as well as its listener, or the next view would be given the
    // old page.
    EXPECT_FALSE(container.contains(conversationMessagesProvider("u1_s1")));

    // Watching it again opens a fresh live page.
    keep(conversationMessagesProvider("u1_s1"));
    EXPECT_EQ(dataWhen(conversationMessagesProvider("u1_s1"), [](const auto& l) { return l.size() == 3; }).size(), 3);
    // One more and not three: the two conversations that are not watched again stay closed.
    EXPECT_EQ(backend().listenerCount(), before + 1);
}

}  // namespace
