#pragma once

#include "app/core/models/promotion_model.h"
#include "platform/firestore/value.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// What the new-promotion dialog edits and what publishing it stores. The owner picks a type,
// fills in its fields (fields of another type stay as typed but are not used) and publishes;
// publish() checks the form and builds the promotion, or says what to correct.
class PromotionForm {
public:
    struct Outcome {
        QString message;  // empty when the promotion is ready
        std::optional<PromotionModel> promotion;
        bool isReady() const { return message.isEmpty(); }
    };

    // services: the salon's services as they were when the dialog opened.
    PromotionForm(QString salonId, QList<firestore::Map> services);

    QString type = QString(PromotionType::percent);
    QString title;
    QString description;
    QString discount;
    QString code;
    QString minAmount;
    QString startHour;
    QString endHour;
    std::optional<QDate> expiryDay;  // the last day on which the promotion is valid
    bool allServices = true;
    QStringList selectedServices;  // names, in the order chosen
    QStringList selectedDays;      // stored keys ("lundi"...), in the order chosen

    // The name each service's chip shows, in the salon's order (a name may appear twice).
    QStringList serviceNames() const;
    // "Tous les services" empties the selection; "Services spécifiques" keeps it.
    void chooseAllServices(bool all);
    void toggleService(const QString& name);
    void toggleDay(const QString& storedKey);

    // now: the device's clock, the promotion's creation time.
    Outcome publish(const QDateTime& now) const;

private:
    QString m_salonId;
    QList<firestore::Map> m_services;
};
