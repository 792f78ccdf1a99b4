#pragma once

#include "app/core/models/client_summary_model.h"

#include <QList>
#include <QString>

// The figures of one client that the table and the detail dialog show beside the summary's own.
namespace client_figures {

// What the client's badge shows: the first character of the name, upper-cased; "?" without one.
QString initial(const QString& clientName);

// The total spent divided by the visits; 0 below one visit.
double averageBasket(const ClientSummaryModel& summary);

struct ServiceUse {
    QString name;
    int count = 0;
    bool operator==(const ServiceUse&) const = default;
};
// The services the client had (count above 0), most used first, equal counts in the map's
// order, at most limit of them.
QList<ServiceUse> servicesUsed(const ClientSummaryModel& summary, int limit = 5);

}  // namespace client_figures
