#pragma once

#include "platform/firestore/snapshots.h"
#include "platform/firestore/value.h"

#include <QString>

enum class UserType { owner, client };

// The signed-in account's document in `users` (the document id is the account's user id). Only
// an account stored as "owner" may use the desktop application.
class UserModel {
public:
    // Through the database client every key must have its type and `createdAt` must be a
    // timestamp; through the REST interface a missing or unreadable `createdAt` is accepted.
    enum class CreatedAt { Required, Lenient };

    struct Fields {
        QString id;
        QString email;
        QString fullName;
        QString phone;
        QString city;
        UserType userType = UserType::client;

        bool operator==(const Fields&) const = default;
    };

    UserModel() = default;
    explicit UserModel(Fields fields) : m(std::move(fields)) {}

    // Fails with "invalid-argument" on a wrongly typed key or a missing `createdAt`.
    static UserModel fromFirestore(const firestore::DocumentSnapshot& doc);
    // The same rules over a document's keys; a wrongly typed key always fails.
    static UserModel fromMap(const QString& id, const firestore::Map& data, CreatedAt createdAt);

    const QString& id() const { return m.id; }
    const QString& email() const { return m.email; }
    const QString& fullName() const { return m.fullName; }
    const QString& phone() const { return m.phone; }
    const QString& city() const { return m.city; }
    UserType userType() const { return m.userType; }

    bool operator==(const UserModel&) const = default;

private:
    Fields m;
};
