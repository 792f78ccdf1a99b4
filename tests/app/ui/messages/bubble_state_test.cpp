// What a bubble shows of a message: automatic replies, the owner's and the client's messages,
// and a custom request's label, decision and buttons.

#include "app/core/utils/currency_helper.h"
#include "app/ui/messages/bubble_state.h"

#include <gtest/gtest.h>

namespace {

using Kind = BubbleState::Kind;
// Calls BubbleState::of on messages built in memory and compares the whole state it returns, with
// no store or widget involved. The first test is a table that crosses the sender, the type, the
// stored status and a decision made just now. The second keeps one set of fields and changes it
// step by step to follow the price and duration line. A sender equal to this id makes the bubble
// the owner's.
const QString kOwner = QStringLiteral("owner-uid");

// The sender is weighed before the type: a custom_request from "bot_x" stays an automatic reply,
// with no status and no buttons, although "pending" is stored.
TEST(BubbleState, FollowsTheSenderTheTypeAndTheRequestsStatus) {
    const struct {
        const char* why;
        QString sender;
        QString type;
        std::optional<QString> stored;
        // Passed beside the message, not stored in it, and it wins: "pending" stored with
        // "approved" here gives "approved" and hides the buttons.
        std::optional<QString> decidedNow;
        Kind kind;
        bool isRequest;
        QString status;
        bool showsDecision;
        bool approved;
        bool showsActions;
    } cases[] = {
        {"a client's text", "u1", "text", {}, {}, Kind::client, false, "", false, false, false},
        {"the owner's text", kOwner, "text", {}, {}, Kind::own, false, "", false, false, false},
        {"an automatic reply", "bot_salon", "text", {}, {}, Kind::automatic, false, "", false, false, false},
        {"a request from an automatic sender", "bot_x", "custom_request", "pending", {}, Kind::automatic, false, "",
         false, false, false},
        {"a request without a status is pending", "u1", "custom_request", {}, {}, Kind::client, true, "pending", false,
         false, true},
        {"a pending request", "u1", "custom_request", "pending", {}, Kind::client, true, "pending", false, false, true},
        {"an approved request", "u1", "custom_request", "approved", {}, Kind::client, true, "approved", true, true, false},
        {"a refused request", "u1", "custom_request", "rejected", {}, Kind::client, true, "rejected", true, false, false},
        {"an unknown status counts as refused", "u1", "custom_request", "maybe", {}, Kind::client, true, "maybe", true,
         false, false},
        {"the owner's own request never offers the buttons", kOwner, "custom_request", "pending", {}, Kind::own, true,
         "pending", false, false, false},
        {"a decision just made shows before the stored one", "u1", "custom_request", "pending", "approved",
         Kind::client, true, "approved", true, true, false},
        {"a refusal just made", "u1", "custom_request", {}, "rejected", Kind::client, true, "rejected", true, false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        MessageModel::Fields f;
        f.id = QStringLiteral("m1");
        f.senderId = c.sender;
        f.type = c.type;
        // An empty optional leaves the message without a status, which a request reads as
        // "pending".
        f.customRequestStatus = c.stored;
        const BubbleState s = BubbleState::of(MessageModel(f), kOwner, c.decidedNow, QStringLiteral("MAD"));
        EXPECT_EQ(s.kind, c.kind);
        EXPECT_EQ(s.isRequest, c.isRequest);
        EXPECT_EQ(s.status, c.status);
        EXPECT_EQ(s.showsDecision, c.showsDecision);
        EXPECT_EQ(s.approved, c.approved);
        EXPECT_EQ(s.showsActions, c.showsActions);
        // No row has a price, so even the decided requests have no terms.
        EXPECT_TRUE(s.terms.isEmpty());
    }
}

TEST(BubbleState, ADecidedRequestWithAPriceShowsItsTermsIn30MinutesByDefault) {
    MessageModel::Fields f;
    f.senderId = QStringLiteral("u1");
    f.type = QStringLiteral("custom_request");
    f.customRequestStatus = QStringLiteral("approved");
    f.proposedPrice = 150;
    // No duration is set yet, which is where the 30 minutes come from. The amount goes through
    // CurrencyHelper, so this test does not pin the currency's own format.
    EXPECT_EQ(BubbleState::of(MessageModel(f), kOwner, {}, QStringLiteral("EUR")).terms,
              CurrencyHelper::format(150, QStringLiteral("EUR")) + QStringLiteral(" · 30 min"));
    f.proposedDuration = 45;
    // A refusal shows the terms as well, now with the stored 45 minutes.
    f.customRequestStatus = QStringLiteral("rejected");
    EXPECT_EQ(BubbleState::of(MessageModel(f), kOwner, {}, QStringLiteral("MAD")).terms,
              CurrencyHelper::format(150, QStringLiteral("MAD")) + QStringLiteral(" · 45 min"));
    // Price and duration are still set, so the status alone empties the terms.
    f.customRequestStatus = QStringLiteral("pending");
    EXPECT_TRUE(BubbleState::of(MessageModel(f), kOwner, {}, QStringLiteral("MAD")).terms.isEmpty())
        << "no terms before the decision";
}

}  // namespace
