/*
 * Turns one period's appointments into the rows to show for a search text and a status.
 * setAppointments sorts and indexes the period, and filtered maps the positions found by resultFor
 * back to appointments. The list, the keys and the remembered results share one order of
 * positions, so a new period replaces the first two and clears the third.
 */
#include "app/ui/appointments/appointment_list_filter.h"

#include <algorithm>
#include <numeric>

namespace {
constexpr size_t kRecentSearches = 16;  // a word typed and taken back again
}

void AppointmentListFilter::setAppointments(const QList<AppointmentModel>& period) {
    m_appointments = period;
    std::stable_sort(m_appointments.begin(), m_appointments.end(),
                     [](const AppointmentModel& a, const AppointmentModel& b) { return a.dateTime() > b.dateTime(); });
    m_keys.clear();
    m_keys.reserve(size_t(m_appointments.size()));
    for (const AppointmentModel& a : std::as_const(m_appointments))
        m_keys.push_back({a.clientName().value_or(QString()).toLower(), a.serviceName().toLower()});
    m_recent.clear();
}

QList<AppointmentModel> AppointmentListFilter::filtered(const QString& search, const QString& status) {
    const Result& result = resultFor(search.trimmed().toLower(), status);
    QList<AppointmentModel> shown;
    shown.reserve(qsizetype(result.kept.size()));
    for (const int i : result.kept) shown.append(m_appointments.at(i));
    return shown;
}

const AppointmentListFilter::Result& AppointmentListFilter::resultFor(const QString& query, const QString& status) {
    // Every appointment a longer search keeps, a search it contains kept too.
    const Result* narrowest = nullptr;
    for (const Result& r : m_recent) {
        // After "an", the search "ann" scans only the rows "an" kept, since a text holding "ann"
        // also holds "an". The status must match, because rows of other statuses were already
        // dropped.
        if (r.status != status || !query.contains(r.query)) continue;
        // A contained query of equal length is the same query, so its stored result is the answer.
        if (r.query.size() == query.size()) return r;
        if (!narrowest || r.query.size() > narrowest->query.size()) narrowest = &r;
    }
    std::vector<int> candidates;
    if (narrowest) {
        candidates = narrowest->kept;
    } else {
        candidates.resize(size_t(m_appointments.size()));
        std::iota(candidates.begin(), candidates.end(), 0);
    }
    const bool anyStatus = status == AppointmentStatusFilter::all;
    Result result{query, status, {}};
    for (const int i : candidates) {
        if (!anyStatus && m_appointments.at(i).status() != status) continue;
        const Keys& keys = m_keys[size_t(i)];
        if (!query.isEmpty() && !keys.client.contains(query) && !keys.service.contains(query)) continue;
        result.kept.push_back(i);
    }
    // The oldest result may be the narrowest one; its positions are already copied into
    // candidates.
    if (m_recent.size() == kRecentSearches) m_recent.pop_front();
    m_recent.push_back(std::move(result));
    return m_recent.back();
}
