#pragma once

#include "app/core/models/message_model.h"

#include <QDateTime>
#include <QList>
#include <optional>

// The messages a chat shows: the older pages read on demand followed by the live page of the
// newest messages, oldest first, with the state of the paging. No widgets: the chat view shows
// what this holds.
//
// The live page always holds the newest messages, so when new ones arrive its oldest leave it.
// Once they have been in view they are kept, as the newest of the older messages, instead of
// dropping out until the chat is opened again.
class ChatPages {
public:
    // A new value of the live page (oldest first).
    void setLive(const QList<MessageModel>& live);
    const QList<MessageModel>& live() const { return m_live; }
    const QList<MessageModel>& older() const { return m_older; }

    // The older messages then the live page, oldest first, each message once (the live page's
    // copy, the newer, wins).
    QList<MessageModel> shown() const;

    bool isLoading() const { return m_loading; }
    bool hasMore() const { return m_hasMore; }

    // Starts reading the page before the oldest message shown and gives that message, where the
    // page ends, or nothing when a page is being read, the start has been reached or nothing is
    // shown yet.
    std::optional<MessageModel> beginLoad();
    // The page that was read, oldest first. An empty one means the start was reached: no page
    // is read again. A short page does not: the next read tells.
    void finishLoad(const QList<MessageModel>& page);
    // The read failed: the next attempt reads the same page again.
    void failLoad();

private:
    QList<MessageModel> m_older;
    QList<MessageModel> m_live;
    bool m_loading = false;
    bool m_hasMore = true;
};
