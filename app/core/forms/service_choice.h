#pragma once

#include "platform/firestore/value.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The services a team member performs, as the member dialogs choose them: the salon's services
// (client-only ones included) named by `name`, narrowed by a category chip, and the chosen names
// in the order they were chosen. A chosen name whose service no longer exists stays chosen.
class ServiceChoice {
public:
    ServiceChoice(const QList<firestore::Map>& services, QStringList selected);

    // The services' trimmed categories, without empty ones or repeats, in text order. The chips
    // are offered from two categories on.
    const QStringList& categories() const { return m_categories; }
    bool offersCategories() const { return m_categories.size() >= 2; }

    // None: every service is shown.
    std::optional<QString> category;
    // The names of the services shown for the chosen category, in the salon's order.
    QStringList shownServices() const;
    bool hasServices() const { return !m_services.isEmpty(); }

    const QStringList& selected() const { return m_selected; }
    bool isSelected(const QString& name) const { return m_selected.contains(name); }
    // A name not chosen is appended; a chosen one leaves.
    void toggle(const QString& name);

private:
    struct Offered {
        QString name;
        QString category;  // trimmed
    };
    QList<Offered> m_services;
    QStringList m_categories;
    QStringList m_selected;
};
