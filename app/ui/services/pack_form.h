#pragma once

#include "app/core/models/map_patch.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// What the pack dialog edits, and what its save stores: a name, the included services (by name,
// in the order chosen), a price and a description. The form shows the stored pack exactly and its
// save patches only what changed, so an untouched save keeps the stored pack as it is, apart from
// the original price, which always follows the services' current prices as the dialog shows it.
class PackForm {
public:
    struct Outcome {
        QString message;  // empty when the patch is ready
        MapPatch patch;
        bool isReady() const { return message.isEmpty(); }
    };

    // services: the salon's services when the dialog opens; stored: the pack edited, or none.
    PackForm(QList<firestore::Map> services, QString currency, std::optional<firestore::Map> stored);

    bool isEditing() const { return m_stored.has_value(); }
    const std::optional<firestore::Map>& stored() const { return m_stored; }
    const QString& currency() const { return m_currency; }

    QString name;
    QString price;
    QString description;
    QStringList selected;  // service names, each once
    std::optional<QString> filter;  // a category, or none for all

    // The services' trimmed categories, each once, in character-code order; the chips show only
    // when there are two or more.
    QStringList categories() const;
    // The positions of the services the chips show under the filter, in stored order.
    QList<int> visibleServices() const;
    // What a service's chip reads: its name (or older title).
    QString serviceLabel(int index) const;
    // Adds a service name to the selection, or takes it out.
    void toggle(const QString& serviceName);
    // The selected services' prices added up; a name no service bears adds nothing.
    double originalPrice() const;

    Outcome save() const;

private:
    QList<firestore::Map> m_services;
    QString m_currency;
    std::optional<firestore::Map> m_stored;
    QString m_prefilledPrice;
};
