#pragma once

#include "app/ui/appointments/whatsapp_otp_calls.h"

namespace async {
class Clock;
}

// What a booking uses besides the state, handed over by the screen that opens it: the clock of
// its floating messages and of the code check's countdown, and the code check of a new number.
struct BookingTools {
    async::Clock& clock;
    WhatsappOtpCalls otp;
};
