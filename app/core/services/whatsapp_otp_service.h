#pragma once

#include "platform/firestore/value.h"

#include <QString>
#include <qcoro/qcorotask.h>

// The server side's one-time-code check of a WhatsApp number. Answers are the functions' maps;
// failures are their cloud errors. The code itself is never printed or logged.
namespace whatsapp_otp {

// Sends a code to the number for the salon; an answer `sent: false` means no code is needed.
QCoro::Task<firestore::Map> requestCode(QString whatsapp, QString salonId);
// Checks a typed code; an answer `ok: true` proves the number.
QCoro::Task<firestore::Map> verifyCode(QString whatsapp, QString code);

}  // namespace whatsapp_otp
