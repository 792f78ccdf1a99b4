/*
 * Packs the arguments of each request into a map and sends it to the named cloud function through
 * one shared coroutine, which hands back the answer unchanged.
 */
#include "app/core/services/whatsapp_otp_service.h"

#include "platform/functions/functions.h"

namespace whatsapp_otp {

namespace {

QCoro::Task<firestore::Map> call(QString function, firestore::Map data) {
    QCoro::Task<firestore::Map> calling = functions::Functions::instance().call(function, std::move(data));
    firestore::Map answer = co_await std::move(calling);
    co_return answer;
}

}  // namespace

QCoro::Task<firestore::Map> requestCode(QString whatsapp, QString salonId) {
    firestore::Map data{{QStringLiteral("whatsapp"), whatsapp}, {QStringLiteral("salonId"), salonId}};
    // This is no coroutine itself: the map moves into the parameters of call's task, so nothing
    // refers to these locals after the return.
    return call(QStringLiteral("requestWhatsappOtp"), std::move(data));
}

QCoro::Task<firestore::Map> verifyCode(QString whatsapp, QString code) {
    firestore::Map data{{QStringLiteral("whatsapp"), whatsapp}, {QStringLiteral("code"), code}};
    return call(QStringLiteral("verifyWhatsappOtp"), std::move(data));
}

}  // namespace whatsapp_otp
