#pragma once

#include "app/core/models/client_summary_model.h"

#include <QList>
#include <QString>
#include <vector>

// The tabs of the clients screen: the clients with an account in the mobile app, the walk-in
// clients, and the salon's blocked numbers.
enum class ClientsTab { app, walkIn, blacklist };

// The orders of the client table, each highest or latest first except the name.
enum class ClientsSort { revenue, visits, recent, name };

// The rows of the two client tabs, from the summaries of the chosen period: the tab's clients,
// sorted, narrowed by the search. The lower-cased names and phones are worked out once per list
// of summaries, so that a keystroke or a new sort over thousands of clients converts no text.
class ClientRows {
public:
    void setSummaries(const QList<ClientSummaryModel>& summaries);
    const QList<ClientSummaryModel>& summaries() const { return m_summaries; }

    // The walk-in tab holds the summaries of type "walk-in", the app tab every other one.
    // Sorting keeps the list's order among equals (there is no second key); names compare
    // lower-cased by character code, so an accented letter comes after z. The search is
    // lower-cased, not trimmed, and keeps the clients whose lower-cased name or phone (as
    // stored: spaces, dashes and a plus must match) contains it. The blacklist tab has no rows.
    QList<ClientSummaryModel> rows(ClientsTab tab, ClientsSort sort, const QString& search) const;

private:
    QList<ClientSummaryModel> m_summaries;
    std::vector<QString> m_lowerNames;
    std::vector<QString> m_lowerPhones;
};
