/*
 * Answers phone questions from a map in memory and fills that map through detached lookups, which
 * store a number and then signal it.
 */
#include "app/core/services/client_phone_book.h"

#include "app/core/models/appointment_model.h"
#include "app/core/services/database_service.h"
#include "platform/async/detach.h"

#include <QPointer>

ClientPhoneBook::ClientPhoneBook(QObject* parent) : QObject(parent) {}

QString ClientPhoneBook::phone(const QString& clientId) {
    const auto known = m_phones.constFind(clientId);
    if (known != m_phones.constEnd()) return *known;
    // The empty entry goes in before the lookup starts, so that a repaint asking again meanwhile
    // takes the early return above and starts no second read.
    m_phones.insert(clientId, QString());
    if (!clientId.isEmpty() && clientId != kWalkInClientId)
        async::detach(lookUp(clientId), QStringLiteral("Looking up a client's phone"));
    return {};
}

QCoro::Task<> ClientPhoneBook::lookUp(QString clientId) {
    QPointer<ClientPhoneBook> self(this);
    const DatabaseService db;
    // A failure reaches detach(), which logs it; the client keeps no phone.
    QCoro::Task<std::optional<QString>> lookup = db.getClientPhone(clientId);
    const std::optional<QString> phone = co_await std::move(lookup);
    // The book may have been destroyed during the wait, so the guard is tested before any member
    // is touched.
    if (!self || !phone || phone->isEmpty()) co_return;
    m_phones.insert(clientId, *phone);
    emit found(clientId);
}
