/*
 * Sorts services by position alone: each raw map is read through a ServiceEntry, and the
 * client-only mark is tested ahead of the category.
 */
#include "app/ui/services/service_filter.h"

#include "app/core/models/service_entry.h"

#include <algorithm>

using firestore::Map;

QStringList ServiceFilter::chipCategories(const QList<Map>& services) { return serviceCategoriesOf(services, false); }

bool ServiceFilter::hasClientOnly(const QList<Map>& services) {
    return std::any_of(services.begin(), services.end(), [](const Map& s) { return ServiceEntry(s).isClientOnly(); });
}

QList<int> ServiceFilter::visible(const QList<Map>& services) const {
    QList<int> shown;
    for (int i = 0; i < services.size(); ++i) {
        const ServiceEntry service(services.at(i));
        // customOnly wins over category, so a category set beside it has no effect.
        const bool keep = customOnly ? service.isClientOnly()
                                     : !service.isClientOnly() && (!category || service.category() == *category);
        if (keep) shown << i;
    }
    return shown;
}
