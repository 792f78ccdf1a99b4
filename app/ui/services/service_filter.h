#pragma once

#include "platform/firestore/value.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The filter of the services tab: every general service, one category, or only the client-only
// services (those made from a client's custom request, which the other choices never show).
struct ServiceFilter {
    std::optional<QString> category;
    bool customOnly = false;

    // The categories offered as chips: those of the general services, in order of first appearance.
    static QStringList chipCategories(const QList<firestore::Map>& services);
    static bool hasClientOnly(const QList<firestore::Map>& services);

    bool showsAll() const { return !category && !customOnly; }
    // The positions in services of the entries the filter shows, in stored order. A category that
    // no service has any more shows nothing until another chip is chosen.
    QList<int> visible(const QList<firestore::Map>& services) const;

    bool operator==(const ServiceFilter&) const = default;
};
