// Callable functions for the functions emulator, answering the maps the desktop client reads.
// They stand in for the service's server side in tests only: no code is sent, no payment account
// exists. Every function needs a signed-in caller, as the real ones do.
const { onCall, HttpsError } = require("firebase-functions/v2/https");

// The code the tests type; any other is refused.
const TEST_CODE = "123456";
// A number the server side already knows: no code is needed for it.
const VERIFIED_NUMBER = "+212600000001";

function requireCaller(request) {
  if (!request.auth) throw new HttpsError("unauthenticated", "Connexion requise.");
  return request.auth.uid;
}

function requireText(data, key) {
  const value = data ? data[key] : undefined;
  if (typeof value !== "string" || value.trim() === "") {
    throw new HttpsError("invalid-argument", `"${key}" manquant.`);
  }
  return value;
}

exports.requestWhatsappOtp = onCall((request) => {
  requireCaller(request);
  const whatsapp = requireText(request.data, "whatsapp");
  requireText(request.data, "salonId");
  if (!/^\+[1-9][0-9]{6,14}$/.test(whatsapp)) {
    throw new HttpsError("invalid-argument", "Numéro WhatsApp invalide.");
  }
  return { sent: whatsapp !== VERIFIED_NUMBER };
});

exports.verifyWhatsappOtp = onCall((request) => {
  requireCaller(request);
  requireText(request.data, "whatsapp");
  const code = requireText(request.data, "code");
  if (code !== TEST_CODE) throw new HttpsError("invalid-argument", "Code incorrect.");
  return { ok: true };
});

exports.getConnectAccountStatus = onCall((request) => {
  requireCaller(request);
  return { chargesEnabled: false, detailsSubmitted: false };
});

exports.createConnectOnboardingLink = onCall((request) => {
  const uid = requireCaller(request);
  return { url: `https://connect.invalid/onboarding/${encodeURIComponent(uid)}` };
});

// Answers nothing, as a function that only starts work on the server side does.
exports.syncAiPromosNow = onCall((request) => {
  requireCaller(request);
});
