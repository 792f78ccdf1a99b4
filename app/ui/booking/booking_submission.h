#pragma once

#include "app/ui/booking/booking_order.h"
#include "app/ui/booking/booking_tools.h"

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

class QWidget;

// What one press of "Créer le rendez-vous" came to.
struct BookingSubmissionResult {
    enum class Outcome {
        booked,   // the appointments are written
        stopped,  // the number was refused or not proved (a red message told why), or the screen went
        failed,   // a read or write failed: nothing of the booking is written
    };
    Outcome outcome = Outcome::stopped;
    // The number the code check proved during this press; it needs no new code while the dialog
    // stays open, even when the write then failed.
    std::optional<QString> verifiedNumber;
    // What failed, for the owner.
    QString error;
};

// Books the order. A number other than verified must first be in international form and proved
// by the one-time code through tools; the checks tell their refusals in a red message over
// context's window. The write itself is booking::writeBooking through db.
QCoro::Task<BookingSubmissionResult> submitBooking(QWidget* context, booking::BookingOrder order,
                                                   std::optional<QString> verified, DatabaseService db,
                                                   BookingTools tools);
