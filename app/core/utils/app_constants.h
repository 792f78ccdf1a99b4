#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One service category: the French name stored as a service's category, and an icon name.
struct ServiceCategory {
    QString name;
    QString icon;
    bool operator==(const ServiceCategory&) const = default;
};

class AppConstants {
public:
    // The categories that fit the salon type: "homme" the men's list, "mixte" the women's list
    // followed by the men's entries it lacks, anything else (exact, case-sensitive) the women's.
    static QList<ServiceCategory> categoriesFor(const QString& salonType);
    static QStringList categoryNamesFor(const QString& salonType);
};
