#pragma once

#include "platform/firestore/firestore.h"
#include "platform/functions/embedded_backend.h"
#include "server/whatsapp_otp.h"

namespace server {

// Registers the embedded server side's functions ("requestWhatsappOtp", "verifyWhatsappOtp",
// "getConnectAccountStatus", "createConnectOnboardingLink", "syncAiPromosNow") on backend. They
// read the document store db and send their messages through deliver. Their state lives as long
// as the registrations.
void registerHandlers(functions::EmbeddedBackend& backend, firestore::Firestore db, Deliver deliver);

}  // namespace server
