#pragma once

#include "app/core/models/record_time.h"
#include "platform/firestore/snapshots.h"
#include "platform/firestore/value.h"

#include <QString>

// A reward the salon owes a client for a review, one document of `reviewRewards`, written by the
// server side and the mobile app. This program only counts the pending ones.
class ReviewRewardModel {
public:
    struct Fields {
        QString id;
        RecordTime createdAt;

        bool operator==(const Fields&) const = default;
    };

    ReviewRewardModel() = default;
    explicit ReviewRewardModel(Fields fields) : m(std::move(fields)) {}

    // Fails when `createdAt` is missing or not a timestamp. Also checks the types of the keys it
    // does not keep: clientId, clientName, salonId, appointmentId, status, discountPercent,
    // promoCode and validatedAt.
    static ReviewRewardModel fromFirestore(const QString& id, const firestore::Map& data);
    static ReviewRewardModel fromFirestore(const firestore::DocumentSnapshot& doc) {
        return fromFirestore(doc.id(), doc.data());
    }

    const QString& id() const { return m.id; }
    const QDateTime& createdAt() const { return m.createdAt.dateTime(); }

    bool operator==(const ReviewRewardModel&) const = default;

private:
    Fields m;
};
