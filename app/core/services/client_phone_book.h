#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <qcoro/qcorotask.h>

// The contact phones of a list's clients, for rows that paint them: one lookup per client (through
// DatabaseService::getClientPhone, whose reads are cached until sign-out), shared by every row of
// the list, answered at once from memory. A row asks while it paints; the first question about a
// client starts its lookup and answers empty, and found() tells when an answer came, so that the
// list repaints. Walk-ins, desk bookings without a client and unknown users are never read.
class ClientPhoneBook : public QObject {
    Q_OBJECT
public:
    explicit ClientPhoneBook(QObject* parent = nullptr);

    // The client's phone; empty while its lookup runs, and for good when it failed or found none.
    QString phone(const QString& clientId);

signals:
    // A lookup that found a phone; none is sent for a lookup that found nothing.
    void found(const QString& clientId);

private:
    QCoro::Task<> lookUp(QString clientId);

    QHash<QString, QString> m_phones;  // every client asked about; empty while unknown
};
