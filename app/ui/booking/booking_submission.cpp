/*
 * Carries a booking from the number check to the stored appointments. A phone that differs from
 * the verified one must pass the format test and then the code dialog; only then does the order go
 * to writeBooking. Refusals return early with the default outcome, while a write that throws a
 * standard exception becomes a failed result instead of escaping to the caller.
 */
#include "app/ui/booking/booking_submission.h"

#include "app/core/services/translate.h"
#include "app/core/utils/bidi_text.h"
#include "app/ui/appointments/whatsapp_otp_dialog.h"
#include "app/ui/kit/floating_message.h"
#include "app/ui/theme/app_colors.h"

#include <QDebug>
#include <QPointer>
#include <QWidget>

namespace {

using Outcome = BookingSubmissionResult::Outcome;

// The error as the owner reads it: the database's message, else its code.
QString describe(const std::exception& error) {
    const async::CloudError cloud = async::asCloudError(error);
    return cloud.message().isEmpty() ? cloud.code() : cloud.message();
}

}  // namespace

QCoro::Task<BookingSubmissionResult> submitBooking(QWidget* context, booking::BookingOrder order,
                                                   std::optional<QString> verified, DatabaseService db,
                                                   BookingTools tools) {
    // The widget may be destroyed while the code dialog is awaited; QPointer then turns null,
    // which the check after the await relies on.
    QPointer<QWidget> screen(context);
    BookingSubmissionResult result;
    // An empty verified value differs from any phone, so a first number is checked; an order
    // without a phone skips the check.
    if (order.phone && order.phone != verified) {
        if (!booking::isWhatsappNumber(*order.phone)) {
            showFloatingMessage(screen->window(), tools.clock,
                                i18n::tr("appointments_whatsapp_invalid",
                                         {{"example", bidi::isolateLtr(booking::kExampleNumber)}}),
                                AppColors::danger);
            co_return result;
        }
        QCoro::Task<WhatsappOtpOutcome> check =
            WhatsappOtpDialog::showForWalkIn(screen, *order.phone, order.salon.id(), tools.otp, tools.clock);
        const WhatsappOtpOutcome outcome = co_await std::move(check);
        if (!screen) co_return result;
        // A failed check has told its reason (too many codes, none sent for the hour): a message
        // inviting a new try would replace it with advice that cannot work.
        if (outcome == WhatsappOtpOutcome::failed) co_return result;
        if (outcome == WhatsappOtpOutcome::cancelled) {
            showFloatingMessage(screen->window(), tools.clock, i18n::tr("appointments_walkin_otp_required"),
                                AppColors::danger);
            co_return result;
        }
        // Set before the write so that a failed one still reports the proved number, and before
        // the order is moved from.
        result.verifiedNumber = order.phone;
    }
    try {
        QCoro::Task<QList<AppointmentModel>> write = booking::writeBooking(std::move(order), std::move(db));
        co_await std::move(write);
        // Reached only when the awaited write did not throw.
        result.outcome = Outcome::booked;
    } catch (const std::exception& e) {
        qWarning().noquote() << "⚠️ Booking: the booking was not written:" << e.what();
        result.outcome = Outcome::failed;
        result.error = describe(e);
    }
    co_return result;
}
