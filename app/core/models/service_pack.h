#pragma once

#include "platform/firestore/value.h"

#include <QList>
#include <QString>
#include <QStringList>

// One pack of the salon's `servicePacks` list: several services, named by their names, sold
// together at one price. Like services, packs have no id and keep every stored key, known or not;
// values of an unexpected type read as absent.
class ServicePack {
public:
    ServicePack() = default;
    explicit ServicePack(firestore::Map stored) : m_map(std::move(stored)) {}

    const firestore::Map& map() const { return m_map; }

    QString name() const;
    QString description() const;
    // The included services' names, in stored order.
    QStringList services() const;
    double price() const;
    // The services' prices added up when the pack was saved.
    double originalPrice() const;
    // How much cheaper than its services the pack is, in whole percent rounded half away from
    // zero; 0 without an original price above 0.
    int discountPercent() const;

    bool operator==(const ServicePack&) const = default;

private:
    double number(const QString& key) const;

    firestore::Map m_map;
};

// Where the pack shown to the owner now stands in packs: the first entry equal to it, else the
// first with its name; -1 when it is gone.
int findPack(const QList<firestore::Map>& packs, const firestore::Map& shown);
