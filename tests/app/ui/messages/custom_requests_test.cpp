// Deciding on a client's custom request from its bubble, on the embedded store: the refusal, the
// approval's dialog and its service, failures that write nothing, and requests of a conversation
// that is not of the owner's salon.

#include "messages_world.h"

#include <QLabel>

using namespace messages_testing;
using firestore::Array;
using firestore::Map;
using firestore::Value;

namespace {

// Decides on one pending request through the real screen, then checks both sides of the outcome:
// the documents in the store and the state of the bubble. The fixture stores the salon, its team
// and the conversation, opens the screen and selects the chat, so each test starts from a request
// ready to be answered. Writes and their return to the screen take time, so the tests wait for a
// condition before they read what depends on it. This service is the salon's only one at the
// start, which makes a count of 1 mean that nothing was added.
const Map kHaircut{{"name", "Coupe"}, {"price", 100.0}, {"duration", 30}, {"category", "Coiffure"}};

// The helpers look up the dialog, the bubble and the documents again on each call, so a condition
// polled by waitUntil sees the present state and not an old copy.
class CustomRequestsTest : public MessagesWorld {
protected:
    // The documents go in before the screen opens, and the chat is selected before its message is
    // awaited. A fatal failure in here keeps the test's body from running.
    void SetUp() override {
        MessagesWorld::SetUp();
        openSalon({{"services", Array{Value(kHaircut)}}});
        put("salons/s1/teamMembers/t1", {{"salonId", "s1"}, {"name", "Salma"}, {"isActive", true}});
        put("salons/s1/teamMembers/t2", {{"salonId", "s1"}, {"name", "Imane"}, {"isActive", false}});
        put("salons/s1/teamMembers/t3", {{"salonId", "s1"}, {"name", "Nora"}, {"isActive", true}});
        // The client's id differs from the sender "u1" on purpose: the approved service shows
        // which of the two it was made visible to.
        putConversation("u1_s1", "Sara", 1, 5, {{"clientId", "client-1"}});
        put("conversations/u1_s1/messages/req", {{"senderId", "u1"},
                                                 {"text", "Faites-vous des tresses africaines ?"},
                                                 {"type", "custom_request"},
                                                 {"customRequestStatus", "pending"},
                                                 {"sentAt", minute(5)}});
        screen = openScreen();
        select(screen, "u1_s1");
        ASSERT_TRUE(showsMessages(screen, 1));
        // Counts all three members, the inactive one included, so the team is loaded before a test
        // opens the dialog. While it loads, valueOr gives an empty list.
        waitUntil([&] { return container.read(ownerTeamProvider).valueOr({}).size() == 3; });
    }

    // Needs at least one message in the list; the fixture has waited for exactly one.
    BubbleState request() { return screen->chat()->stateOf(shown(screen).front()); }
    void openDialog() { openApproval(screen, "req"); }
    // Call it only while the dialog is open. A hidden label reads as an empty string, so an empty
    // result means that no error shows.
    QString dialogError() {
        auto* error = dialog()->findChild<QLabel*>("approveError");
        return error->isVisible() ? error->text() : QString();
    }
    Array services() { return get("salons/s1").at("services").toArray(); }
    Map requestDoc() { return get("conversations/u1_s1/messages/req"); }

    MessagesScreen* screen = nullptr;
};

TEST_F(CustomRequestsTest, APendingRequestOffersBothDecisions) {
    const BubbleState s = request();
    EXPECT_TRUE(s.isRequest);
    EXPECT_EQ(s.status, "pending");
    EXPECT_TRUE(s.showsActions);
    EXPECT_FALSE(s.showsDecision);
}

TEST_F(CustomRequestsTest, RefusingMarksTheRequestAndShowsTheRefusal) {
    clickButton(screen, "req", BubbleAction::refuse);
    // The store is checked first, then the bubble, which follows once the change has come back to
    // the screen.
    ASSERT_TRUE(waitUntil([&] { return requestDoc().at("customRequestStatus") == Value("rejected"); }));
    EXPECT_TRUE(waitUntil([&] { return request().showsDecision; }));
    EXPECT_FALSE(request().approved);
    EXPECT_FALSE(request().showsActions);
    EXPECT_EQ(services().size(), 1u);
    EXPECT_EQ(DialogOverlay::topmost(&window), nullptr) << "no confirmation is asked";
}

TEST_F(CustomRequestsTest, AFailedRefusalSaysSoAndKeepsTheButtons) {
    // Set before the click, so that the refusal's write is the one that fails; the code given here
    // is the one the message shows in parentheses.
    backend().failNext("conversations/u1_s1/messages/req", "unavailable");
    clickButton(screen, "req", BubbleAction::refuse);
    ASSERT_TRUE(waitUntil([&] { return !floatingText().isEmpty(); }));
    EXPECT_EQ(floatingText(), "La demande n'a pas été refusée (unavailable).");
    EXPECT_EQ(requestDoc().at("customRequestStatus"), Value("pending"));
    EXPECT_TRUE(request().showsActions);
}

TEST_F(CustomRequestsTest, ApprovingCreatesTheClientsServiceFromTheDialog) {
    openDialog();
    EXPECT_EQ(dialog()->findChild<QLineEdit*>("serviceDuration")->text(), "30");
    EXPECT_TRUE(dialog()->findChild<QLineEdit*>("servicePrice")->text().isEmpty());
    // Only the active members are offered.
    QStringList offered;
    for (auto* choice : dialog()->findChildren<MemberChoice*>()) offered << choice->text();
    // Nora is t3 and Salma t1, so the order is by name and not by document id. Imane is inactive
    // and left out.
    EXPECT_EQ(offered, (QStringList{"Nora", "Salma"}));

    SCOPED_TRACE("what does not read keeps the dialog open and writes nothing");
    fill("Tresses", "douze", "45");
    confirm();
    EXPECT_EQ(dialogError(), "Indiquez un prix supérieur à 0, par exemple 150 ou 12,5.");
    fill("Tresses", "12,5", "0");
    confirm();
    EXPECT_EQ(dialogError(), "Indiquez une durée en minutes : un nombre entier supérieur à 0.");
    EXPECT_NE(dialog(), nullptr);
    EXPECT_EQ(services().size(), 1u);
    EXPECT_EQ(requestDoc().at("customRequestStatus"), Value("pending"));

    SCOPED_TRACE("a member chosen, then another, then the choice taken back and made again");
    // In the order checked above: choices[0] is Nora, choices[1] is Salma. At most one is chosen,
    // and a click on the chosen one clears it, so the third click on Salma leaves her chosen.
    auto choices = dialog()->findChildren<MemberChoice*>();
    QTest::mouseClick(choices[0], Qt::LeftButton);
    QTest::mouseClick(choices[1], Qt::LeftButton);
    EXPECT_FALSE(choices[0]->isChosen());
    EXPECT_TRUE(choices[1]->isChosen());
    QTest::mouseClick(choices[1], Qt::LeftButton);
    EXPECT_FALSE(choices[1]->isChosen());
    QTest::mouseClick(choices[1], Qt::LeftButton);

    fill("  Tresses africaines  ", "12,5", "90");
    confirm();
    ASSERT_TRUE(waitUntil([&] { return dialog() == nullptr; }));
    const Array stored = services();
    ASSERT_EQ(stored.size(), 2u);
    // The service that was there keeps its place and its content; the new one goes after it.
    EXPECT_EQ(stored.front(), Value(kHaircut));
    // The whole map is compared, so a missing or an extra key fails too. The name is trimmed,
    // "12,5" became 12.5, and visibleTo holds the conversation's clientId, not the sender.
    EXPECT_EQ(stored.back(), Value(Map{{"name", "Tresses africaines"},
                                       {"category", "Personnalisé"},
                                       {"price", 12.5},
                                       {"duration", 90},
                                       {"description", ""},
                                       {"visibleTo", Array{Value("client-1")}},
                                       {"assignedMembers", Array{Value("Salma")}}}));
    const Map approved = requestDoc();
    EXPECT_EQ(approved.at("customRequestStatus"), Value("approved"));
    EXPECT_EQ(approved.at("proposedPrice"), Value(12.5));
    EXPECT_EQ(approved.at("proposedDuration"), Value(90));
    EXPECT_EQ(approved.at("proposedServiceName"), Value("Tresses africaines"));
    // The terms need the stored price, so they show that the approved request has come back to the
    // bubble.
    ASSERT_TRUE(waitUntil([&] { return !request().terms.isEmpty(); }));
    EXPECT_TRUE(request().approved);
    EXPECT_FALSE(request().showsActions);
}

TEST_F(CustomRequestsTest, AFailedApprovalKeepsTheDialogWithWhatWasTypedAndWritesNothing) {
    openDialog();
    fill("", "150", "60");
    // The failure is set on the request's document, yet the salon must gain no service either: the
    // two changes succeed or fail together.
    backend().failNext("conversations/u1_s1/messages/req", "unavailable");
    confirm();
    ASSERT_TRUE(waitUntil([&] { return !dialogError().isEmpty(); }));
    EXPECT_EQ(dialogError(), "La prestation n'a pas été créée (unavailable).");
    // The button must be enabled again, or the second try below could not be made.
    EXPECT_TRUE(dialog()->findChild<QPushButton*>("approveConfirm")->isEnabled());
    EXPECT_EQ(dialog()->findChild<QLineEdit*>("servicePrice")->text(), "150");
    EXPECT_EQ(services().size(), 1u);
    EXPECT_EQ(requestDoc().at("customRequestStatus"), Value("pending"));
    EXPECT_TRUE(request().showsActions);

    // Tried again, it goes through; an empty name takes the request's text.
    confirm();
    ASSERT_TRUE(waitUntil([&] { return dialog() == nullptr; }));
    EXPECT_EQ(services().back().toMap().at("name"), Value("Faites-vous des tresses africaines ?"));
    // With no member chosen the key is left out, not stored as an empty array.
    EXPECT_EQ(services().back().toMap().count("assignedMembers"), 0u);
    EXPECT_EQ(requestDoc().at("proposedServiceName"), Value("Faites-vous des tresses africaines ?"));
}

TEST_F(CustomRequestsTest, CancellingTheDialogWritesNothing) {
    openDialog();
    // These values would read, so cancelling is the only reason nothing is written.
    fill("Tresses", "150", "60");
    QTest::mouseClick(dialog()->findChild<QPushButton*>("approveCancel"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return dialog() == nullptr; }));
    EXPECT_EQ(services().size(), 1u);
    EXPECT_TRUE(request().showsActions);
}

TEST_F(CustomRequestsTest, ARequestInAConversationOfAnotherSalonIsRefusedWithAMessage) {
    // Listed in the owner's salon by its stored keys, but its id names another salon.
    put("salons/s2", {{"ownerId", "someone-else"}, {"createdAt", utc(2024, 1, 1)}});
    putConversation("u9_s2", "Intrus", 0, 50);
    // Stored without a status, so the count of 0 at the end proves that the click wrote none.
    put("conversations/u9_s2/messages/req", {{"senderId", "u9"}, {"text", "Ajoutez-moi"}, {"type", "custom_request"},
                                             {"sentAt", minute(50)}});
    select(screen, "u9_s2");
    ASSERT_TRUE(showsMessages(screen, 1));
    // Copies taken before the click, to compare both salons whole afterwards.
    const Map salons[] = {get("salons/s1"), get("salons/s2")};
    clickButton(screen, "req", BubbleAction::accept);
    // Read with no wait: the refusal comes within the click itself, before a dialog opens.
    EXPECT_EQ(floatingText(), "Cette demande ne concerne pas votre salon.");
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(get("salons/s1"), salons[0]);
    EXPECT_EQ(get("salons/s2"), salons[1]);
    EXPECT_EQ(get("conversations/u9_s2/messages/req").count("customRequestStatus"), 0u);
}

}  // namespace
