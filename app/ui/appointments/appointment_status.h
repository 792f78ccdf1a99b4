#pragma once

#include <QColor>
#include <QLabel>
#include <QString>
#include <optional>

class AppointmentModel;

// How an appointment status is named and coloured, wherever one is shown: the three statuses
// this system writes by their translated labels, any other stored value as it stands, in grey.
QString appointmentStatusLabel(const QString& status);
QColor appointmentStatusColor(const QString& status);

// The status as a badge: its label, semi-bold, in its colour on that colour at 10 %.
QLabel* makeStatusBadge(const QString& status, QWidget* parent = nullptr);

// What an appointment's payment shows: "paid" a green badge, "deposit_paid" an amber one with
// the deposit's amount (0 when none is stored) in the salon's currency; anything else nothing.
struct PaymentBadge {
    QString text;
    QColor foreground;
    QColor background;
};
std::optional<PaymentBadge> paymentBadgeFor(const AppointmentModel& appointment, const QString& currency);
// The badge as a small bold label; nullptr when the appointment shows none.
QLabel* makePaymentBadge(const AppointmentModel& appointment, const QString& currency, QWidget* parent = nullptr);
