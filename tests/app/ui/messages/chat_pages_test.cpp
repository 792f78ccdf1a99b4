// The paging of a chat: older pages before the live page, the end of the pages, failures, and
// the messages that leave the live page as new ones arrive.

#include "app/core/services/message_service.h"
#include "app/ui/messages/chat_pages.h"

#include <gtest/gtest.h>

namespace {

const QDateTime kStart(QDate(2025, 3, 1), QTime(8, 0), Qt::UTC);

// Message i of a conversation, sent i minutes after the start.
MessageModel::Fields fieldsOf(int i) {
    MessageModel::Fields f;
    f.id = QStringLiteral("m%1").arg(i, 3, 10, QLatin1Char('0'));
    f.senderId = QStringLiteral("u1");
    f.text = QStringLiteral("message %1").arg(i);
    f.sentAt = RecordTime(kStart.addSecs(60 * i));
    return f;
}
MessageModel message(int i) { return MessageModel(fieldsOf(i)); }
// Messages first to last, included, oldest first.
QList<MessageModel> messages(int first, int last) {
    QList<MessageModel> out;
    for (int i = first; i <= last; ++i) out << message(i);
    return out;
}
QStringList ids(const QList<MessageModel>& list) {
    QStringList out;
    for (const MessageModel& m : list) out << m.id();
    return out;
}
// What the database answers for the page before oldest: the up to 50 messages before it.
QList<MessageModel> pageBefore(const MessageModel& oldest, int stored) {
    QList<MessageModel> all = messages(0, stored - 1);
    QList<MessageModel> before;
    for (const MessageModel& m : all)
        if (m.sentAt() < oldest.sentAt()) before << m;
    return before.mid(std::max<qsizetype>(0, before.size() - MessageService::kPageSize));
}
std::optional<QString> idOf(const std::optional<MessageModel>& m) { return m ? std::optional(m->id()) : std::nullopt; }

TEST(ChatPages, OverAHundredAndTwentyMessagesPagesOf50And20ThenAnEmptyOneEndTheReading) {
    ChatPages pages;
    pages.setLive(messages(70, 119));
    std::vector<qsizetype> read;
    while (const std::optional<MessageModel> oldest = pages.beginLoad()) {
        EXPECT_TRUE(pages.isLoading());
        EXPECT_FALSE(pages.beginLoad()) << "one page at a time";
        const QList<MessageModel> page = pageBefore(*oldest, 120);
        read.push_back(page.size());
        pages.finishLoad(page);
        ASSERT_LE(read.size(), 5u);
    }
    EXPECT_EQ(read, (std::vector<qsizetype>{50, 20, 0}));
    EXPECT_FALSE(pages.hasMore());
    EXPECT_FALSE(pages.isLoading());
    EXPECT_EQ(ids(pages.shown()), ids(messages(0, 119)));
    EXPECT_FALSE(pages.beginLoad()) << "no read after the empty page";
}

TEST(ChatPages, AFailedReadIsTriedAgainFromTheSameCursor) {
    ChatPages pages;
    pages.setLive(messages(70, 119));
    const std::optional<MessageModel> first = pages.beginLoad();
    ASSERT_TRUE(first);
    pages.failLoad();
    EXPECT_FALSE(pages.isLoading());
    EXPECT_TRUE(pages.hasMore());
    EXPECT_EQ(pages.beginLoad(), first);
    EXPECT_EQ(first->id(), message(70).id());
}

TEST(ChatPages, NothingShownReadsNothing) {
    ChatPages pages;
    EXPECT_FALSE(pages.beginLoad());
    pages.setLive({});
    EXPECT_FALSE(pages.beginLoad());
    EXPECT_FALSE(pages.isLoading());
    EXPECT_TRUE(pages.hasMore());
}

TEST(ChatPages, MessagesPushedOutOfTheLivePageStayInView) {
    ChatPages pages;
    pages.setLive(messages(10, 59));
    ASSERT_TRUE(pages.beginLoad());
    pages.finishLoad(messages(0, 9));

    // Three new messages push m010..m012 out of the full live page.
    pages.setLive(messages(13, 62));
    EXPECT_EQ(ids(pages.shown()), ids(messages(0, 62)));
    EXPECT_EQ(ids(pages.older()), ids(messages(0, 12)));
    // The next older page starts before the oldest message shown.
    EXPECT_EQ(idOf(pages.beginLoad()), message(0).id());

    // The same before any older page was read: the messages stay, and the next read starts
    // before them.
    ChatPages fresh;
    fresh.setLive(messages(10, 59));
    fresh.setLive(messages(12, 61));
    EXPECT_EQ(ids(fresh.shown()), ids(messages(10, 61)));
    EXPECT_EQ(idOf(fresh.beginLoad()), message(10).id());
}

TEST(ChatPages, AMessageMissingFromAPageThatIsNotFullWasDeletedAndGoes) {
    ChatPages pages;
    pages.setLive(messages(0, 9));
    QList<MessageModel> withoutFirst = messages(1, 9);
    pages.setLive(withoutFirst);
    EXPECT_EQ(ids(pages.shown()), ids(withoutFirst));
}

TEST(ChatPages, EachMessageShowsOnceWithItsNewestCopy) {
    ChatPages pages;
    pages.setLive(messages(50, 99));
    ASSERT_TRUE(pages.beginLoad());
    // A page overlapping what is shown (equal times, a late write) adds only what is new.
    pages.finishLoad(messages(30, 52));
    EXPECT_EQ(ids(pages.shown()), ids(messages(30, 99)));

    // A live page that takes an older message back in shows it once, as the live page has it.
    MessageModel::Fields edited = fieldsOf(45);
    edited.customRequestStatus = QStringLiteral("approved");
    QList<MessageModel> live = messages(46, 99);
    live.prepend(MessageModel(edited));
    pages.setLive(live);
    const QList<MessageModel> shown = pages.shown();
    EXPECT_EQ(ids(shown), ids(messages(30, 99)));
    EXPECT_EQ(shown.at(15).customRequestStatus(), QStringLiteral("approved"));
}

}  // namespace
