#pragma once

#include "app/core/models/record_time.h"
#include "platform/firestore/snapshots.h"
#include "platform/firestore/value.h"

#include <QMap>
#include <QString>
#include <memory>

namespace ClientType {
inline constexpr QLatin1StringView registered{"registered"};  // has an account in the mobile app
inline constexpr QLatin1StringView walkIn{"walk-in"};         // came without one
}  // namespace ClientType

// A client's visits to the salon, one document of the salon's sub-collection `clientSummaries`.
// The server side keeps these documents up to date; this program only reads them.
class ClientSummaryModel {
public:
    struct Fields {
        QString id;
        QString type = QString(ClientType::registered);
        QString clientName = QStringLiteral("—");
        QString clientPhone;
        RecordTime firstVisit;
        RecordTime lastVisit;
        int visitCount = 0;
        double totalSpent = 0.0;
        QMap<QString, int> servicesCount;  // service name -> times the client had it

        bool operator==(const Fields&) const = default;
    };

    ClientSummaryModel();
    explicit ClientSummaryModel(Fields fields) : m(std::make_shared<const Fields>(std::move(fields))) {}

    // Also checks the types of clientId, clientEmail and phoneNormalized, which it does not keep. A count of `servicesCount` must be an integer; a null one reads 0.
    static ClientSummaryModel fromFirestore(const QString& id, const firestore::Map& data);
    static ClientSummaryModel fromFirestore(const firestore::DocumentSnapshot& doc);

    const QString& id() const { return m->id; }
    const QString& type() const { return m->type; }
    const QString& clientName() const { return m->clientName; }
    const QString& clientPhone() const { return m->clientPhone; }
    const QDateTime& firstVisit() const { return m->firstVisit.dateTime(); }
    const QDateTime& lastVisit() const { return m->lastVisit.dateTime(); }
    int visitCount() const { return m->visitCount; }
    double totalSpent() const { return m->totalSpent; }
    const QMap<QString, int>& servicesCount() const { return m->servicesCount; }

    // Only the exact type "walk-in"; every other value is a client of the mobile app.
    bool isWalkIn() const { return m->type == ClientType::walkIn; }
    // The service with the highest count above 0, the first in the map's order among equals;
    // "—" when no count is above 0.
    QString favoriteService() const;

    bool operator==(const ClientSummaryModel& o) const { return m == o.m || *m == *o.m; }

private:
    std::shared_ptr<const Fields> m;  // shared by copies: lists of thousands copy quickly
};
