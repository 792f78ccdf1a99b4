#pragma once

#include "platform/firestore/value.h"

#include <QString>
#include <functional>
#include <qcoro/qcorotask.h>

// The server's one-time-code check of a WhatsApp number, as the screen hands it to the code
// dialog (whatsapp_otp's functions in the application). Answers and failures are the functions'.
struct WhatsappOtpCalls {
    // Sends a code to the number for the salon; an answer `sent: false` means no code is needed.
    std::function<QCoro::Task<firestore::Map>(QString whatsapp, QString salonId)> requestCode;
    // Checks a typed code; an answer `ok: true` proves the number.
    std::function<QCoro::Task<firestore::Map>(QString whatsapp, QString code)> verifyCode;
};
