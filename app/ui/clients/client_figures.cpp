/*
 * Works out a client's badge letter, average spend per visit and most used services from the
 * summary, keeping no state.
 */
#include "app/ui/clients/client_figures.h"

#include <algorithm>

namespace client_figures {

QString initial(const QString& clientName) {
    if (clientName.isEmpty()) return QStringLiteral("?");
    // A whole character, even one written with two UTF-16 units.
    const int length = clientName.at(0).isHighSurrogate() && clientName.size() > 1 ? 2 : 1;
    return clientName.left(length).toUpper();
}

double averageBasket(const ClientSummaryModel& summary) {
    return summary.visitCount() < 1 ? 0.0 : summary.totalSpent() / summary.visitCount();
}

QList<ServiceUse> servicesUsed(const ClientSummaryModel& summary, int limit) {
    QList<ServiceUse> uses;
    for (auto it = summary.servicesCount().cbegin(); it != summary.servicesCount().cend(); ++it)
        if (it.value() > 0) uses.append({it.key(), it.value()});
    // Stable, so equal counts stay in map order. Cutting must wait until after the sort: with
    // counts 1, 4, 2 and a limit of 2, it keeps 4 and 2.
    std::stable_sort(uses.begin(), uses.end(),
                     [](const ServiceUse& a, const ServiceUse& b) { return a.count > b.count; });
    if (uses.size() > limit) uses.resize(limit);
    return uses;
}

}  // namespace client_figures
