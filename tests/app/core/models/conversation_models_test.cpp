/*
 * Checks how conversations and messages are read from Firestore maps. Absent keys take defaults,
 * and an absent time takes the current time of the clock, which the fixture replaces with a fake
 * one so that it can be compared exactly. A value of the wrong type is refused with an error
 * naming its key, even for keys the models do not keep. The valid maps from conversation() and
 * message() are the base in which one value at a time is spoiled.
 */
#include "app/core/models/conversation_model.h"
#include "app/core/models/message_model.h"

#include "model_test_support.h"
#include "platform/async/fake_clock.h"
#include "support/device_zone.h"

using firestore::Array;
using firestore::Map;
using firestore::Value;
using namespace model_test;

namespace {

// The clock has to be declared before the scope that refers to it: members are built in this order
// and destroyed in reverse, so the scope ends while the clock still exists.
class ConversationRecords : public testing::Test {
protected:
    async::FakeClock m_clock{QDateTime(QDate(2025, 3, 7), QTime(9, 0), Qt::UTC)};
    async::ScopedClock m_scoped{m_clock};
};

Map conversation() {
    return {{"clientId", "c1"},      {"salonId", "s_1"},        {"salonName", "Nour"},
            {"ownerId", "s_1"},      {"clientName", "Sara"},    {"lastMessage", "Bonjour"},
            {"lastMessageAt", stamp(2025, 3, 7, 8, 0)},         {"unreadByOwner", 2},
            {"unreadByClient", 0},   {"createdAt", stamp(2025, 3, 1, 8, 0)},
            {"participants", Array{"c1", "owner"}}};
}

TEST_F(ConversationRecords, AConversationWithOnlyAClientName) {
    const ConversationModel c = ConversationModel::fromFirestore("c1_s_1", {{"clientName", "Sara"}});
    EXPECT_EQ(c.id(), QStringLiteral("c1_s_1"));
    EXPECT_EQ(c.clientName(), QStringLiteral("Sara"));
    EXPECT_EQ(c.lastMessage(), QString());
    EXPECT_EQ(c.unreadByOwner(), 0);
    // The fake clock stands still, so an exact comparison with now() holds.
    EXPECT_EQ(c.lastMessageAt(), m_clock.now());
}

// An integer count is accepted but 2.0 is refused, and a lastMessageAt of 0 is an error, not a
// missing time that would take the clock's value.
TEST_F(ConversationRecords, ConversationChecksTheKeysItDoesNotKeepToo) {
    const ConversationModel c = ConversationModel::fromFirestore("c", conversation());
    EXPECT_EQ(c.unreadByOwner(), 2);
    // Compared as an instant, so the zone of the machine running the test does not matter.
    EXPECT_EQ(c.lastMessageAt().toMSecsSinceEpoch(), stamp(2025, 3, 7, 8, 0).toMillis());
    const BadValue cases[] = {{"unreadByOwner", 2.0}, {"unreadByClient", 1.0}, {"ownerId", 5},
                              {"clientId", Array{}},  {"salonName", true},     {"createdAt", "hier"},
                              {"lastMessageAt", 0},   {"lastMessage", Map{}}};
    for (const BadValue& b : cases) {
        expectRejected([&] { ConversationModel::fromFirestore("c", with(conversation(), b.key, b.value)); }, b.key);
    }
}

Map message() {
    return {{"senderId", "c1"},       {"text", "Je voudrais des tresses"}, {"sentAt", stamp(2025, 3, 7, 9, 0)},
            {"type", "custom_request"}, {"customRequestStatus", "approved"}, {"proposedPrice", 150},
            {"proposedDuration", 90}, {"imageUrl", "ref.jpg"}, {"isAutoReply", false},
            {"ownerResponse", "OK"},  {"clientPhone", "+212600000000"}, {"proposedServiceName", "Tresses"}};
}

TEST_F(ConversationRecords, AMessageWithoutKeysIsAPlainTextSentNow) {
    const MessageModel m = MessageModel::fromFirestore("m1", {});
    EXPECT_EQ(m.type(), QStringLiteral("text"));
    // A plain text must leave these unset, so that it cannot be taken for a custom request with a
    // price of 0.
    EXPECT_FALSE(m.customRequestStatus() || m.proposedPrice() || m.proposedDuration() || m.imageUrl());
    EXPECT_EQ(m.sentAt(), m_clock.now());  // not yet set by the server
}

TEST_F(ConversationRecords, MessageReadsACustomRequest) {
    const MessageModel m = MessageModel::fromFirestore("m1", message());
    EXPECT_EQ(m.type(), QStringLiteral("custom_request"));
    EXPECT_EQ(m.customRequestStatus(), QStringLiteral("approved"));
    EXPECT_EQ(m.proposedPrice(), 150.0);  // a stored integer, as a real
    EXPECT_EQ(m.proposedDuration(), 90);
    EXPECT_EQ(m.imageUrl(), QStringLiteral("ref.jpg"));
}

// Strictness differs by field: proposedPrice takes an integer as a real, yet proposedDuration
// refuses 90.0.
TEST_F(ConversationRecords, MessageRejectsBadValuesAlsoInKeysItDoesNotKeep) {
    const BadValue cases[] = {{"isAutoReply", "false"}, {"proposedDuration", 90.0}, {"proposedPrice", "150"},
                              {"ownerResponse", 1},     {"clientPhone", 212},       {"sentAt", "09:00"},
                              {"senderId", Value(Array{})}};
    for (const BadValue& b : cases) {
        expectRejected([&] { MessageModel::fromFirestore("m", with(message(), b.key, b.value)); }, b.key);
    }
}

// No fake clock is needed because sentAt is given. The zone is set before the message is read, so
// 09:00 UTC shows as 10:00 in Lagos.
TEST(MessageTimes, SentAtIsTheSameInstantInTheDevicesZone) {
    testing_support::ScopedDeviceZone zone("Africa/Lagos");  // one hour ahead of UTC
    const MessageModel m = MessageModel::fromFirestore("m", {{"sentAt", stamp(2025, 3, 7, 9, 0)}});
    EXPECT_EQ(m.sentAt().time(), QTime(10, 0));
    EXPECT_EQ(m.sentAt().timeSpec(), Qt::LocalTime);
}

}  // namespace
