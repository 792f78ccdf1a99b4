/*
 * Turns a list of summaries into the rows of one tab, filtered first and sorted second.
 * setSummaries keeps the list and builds two lower-cased lists beside it; rows() then works on
 * positions, so the filter and the sort move integers and the records are copied at the end.
 * Position i must mean the same client in all three lists, so they are replaced together.
 */
#include "app/ui/clients/client_rows.h"

#include <algorithm>

void ClientRows::setSummaries(const QList<ClientSummaryModel>& summaries) {
    m_summaries = summaries;
    m_lowerNames.clear();
    m_lowerPhones.clear();
    m_lowerNames.reserve(size_t(summaries.size()));
    m_lowerPhones.reserve(size_t(summaries.size()));
    for (const ClientSummaryModel& s : summaries) {
        m_lowerNames.push_back(s.clientName().toLower());
        m_lowerPhones.push_back(s.clientPhone().toLower());
    }
}

QList<ClientSummaryModel> ClientRows::rows(ClientsTab tab, ClientsSort sort, const QString& search) const {
    if (tab == ClientsTab::blacklist) return {};
    const QString needle = search.toLower();
    // Searching before sorting keeps the same rows in the same order (the sort is stable) and
    // sorts fewer of them.
    std::vector<int> kept;
    kept.reserve(size_t(m_summaries.size()));
    for (int i = 0; i < m_summaries.size(); ++i) {
        if (m_summaries.at(i).isWalkIn() != (tab == ClientsTab::walkIn)) continue;
        // Either text is enough, and an empty search keeps the whole tab: "06" keeps a client
        // whose phone holds 06 though the name does not.
        if (!needle.isEmpty() && !m_lowerNames[size_t(i)].contains(needle) &&
            !m_lowerPhones[size_t(i)].contains(needle))
            continue;
        kept.push_back(i);
    }

    const auto& s = m_summaries;
    // Each comparison must be strict: std::stable_sort needs before(a, a) to be false, which >=
    // would break.
    const auto byKey = [&](auto before) { std::stable_sort(kept.begin(), kept.end(), before); };
    switch (sort) {
        case ClientsSort::revenue:
            byKey([&](int a, int b) { return s.at(a).totalSpent() > s.at(b).totalSpent(); });
            break;
        case ClientsSort::visits:
            byKey([&](int a, int b) { return s.at(a).visitCount() > s.at(b).visitCount(); });
            break;
        case ClientsSort::recent: byKey([&](int a, int b) { return s.at(a).lastVisit() > s.at(b).lastVisit(); }); break;
        case ClientsSort::name:
            // QString orders by UTF-16 code unit: no locale collation.
            byKey([&](int a, int b) { return m_lowerNames[size_t(a)] < m_lowerNames[size_t(b)]; });
            break;
    }

    QList<ClientSummaryModel> rows;
    rows.reserve(qsizetype(kept.size()));
    for (int i : kept) rows.append(s.at(i));
    return rows;
}
