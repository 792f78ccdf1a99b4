/*
 * Builds the list of services on offer and their categories once, then filters by category and
 * toggles names in the selection, which is kept apart from the list.
 */
#include "app/core/forms/service_choice.h"

#include "app/core/models/service_entry.h"

ServiceChoice::ServiceChoice(const QList<firestore::Map>& services, QStringList selected)
    : m_selected(std::move(selected)) {
    for (const firestore::Map& map : services) {
        const ServiceEntry service(map);
        const QString category = service.category().trimmed();
        // Collected before the name is checked, so an entry without a name still contributes its
        // category.
        if (!category.isEmpty() && !m_categories.contains(category)) m_categories << category;
        // A service is its name: an entry without one cannot be assigned, a repeated name once.
        const QString name = service.name();
        // The first entry of a repeated name wins, and its category decides where the name is
        // shown.
        if (name.isEmpty() || std::any_of(m_services.begin(), m_services.end(),
                                          [&name](const Offered& o) { return o.name == name; }))
            continue;
        m_services.append({name, category});
    }
    m_categories.sort();
}

QStringList ServiceChoice::shownServices() const {
    QStringList names;
    for (const Offered& service : m_services)
        if (!category || service.category == *category) names << service.name;
    return names;
}

void ServiceChoice::toggle(const QString& name) {
    // removeAll() returns how many it removed; 0 means the name was not chosen, so it is added.
    if (!m_selected.removeAll(name)) m_selected.append(name);
}
