/*
 * Joins the older messages and the live page into one list without duplicates, told apart by id.
 * m_older grows at its front through finishLoad and at its back through setLive, while m_live is
 * replaced whole. Each successful beginLoad must be followed by finishLoad or failLoad, or no
 * other page can be asked for.
 */
#include "app/ui/messages/chat_pages.h"

#include "app/core/services/message_service.h"

#include <QSet>

namespace {

QSet<QString> idsOf(const QList<MessageModel>& messages) {
    QSet<QString> ids;
    ids.reserve(messages.size());
    for (const MessageModel& m : messages) ids.insert(m.id());
    return ids;
}

}  // namespace

void ChatPages::setLive(const QList<MessageModel>& live) {
    // A full page that lost messages at its old end lost them to newer ones. (A page that is
    // not full lost nothing that way: a message missing from it was deleted.)
    if (!m_live.isEmpty() && live.size() >= MessageService::kPageSize) {
        // With pages of 3, going from 4 5 6 to 5 6 7 moves 4 to the end of m_older. Had 6 vanished
        // instead, it is newer than the oldest live message, so it counts as deleted and is not
        // kept.
        const QSet<QString> kept = idsOf(live);
        const QSet<QString> olderIds = idsOf(m_older);
        const QDateTime& oldestLive = live.front().sentAt();
        for (const MessageModel& m : m_live)
            if (!kept.contains(m.id()) && !olderIds.contains(m.id()) && m.sentAt() <= oldestLive) m_older.append(m);
    }
    m_live = live;
}

QList<MessageModel> ChatPages::shown() const {
    const QSet<QString> liveIds = idsOf(m_live);
    QList<MessageModel> all;
    all.reserve(m_older.size() + m_live.size());
    for (const MessageModel& m : m_older)
        if (!liveIds.contains(m.id())) all.append(m);
    all.append(m_live);
    return all;
}

std::optional<MessageModel> ChatPages::beginLoad() {
    if (m_loading || !m_hasMore) return std::nullopt;
    // The older messages come first: the live page's front is the oldest only while none are held.
    const MessageModel* oldest = !m_older.isEmpty() ? &m_older.front() : !m_live.isEmpty() ? &m_live.front() : nullptr;
    if (!oldest) return std::nullopt;
    m_loading = true;
    return *oldest;
}

void ChatPages::finishLoad(const QList<MessageModel>& page) {
    m_loading = false;
    if (page.isEmpty()) {
        m_hasMore = false;
        return;
    }
    const QSet<QString> known = idsOf(m_older) + idsOf(m_live);
    QList<MessageModel> before;
    before.reserve(page.size() + m_older.size());
    for (const MessageModel& m : page)
        if (!known.contains(m.id())) before.append(m);
    before.append(m_older);
    m_older = std::move(before);
}

void ChatPages::failLoad() { m_loading = false; }
