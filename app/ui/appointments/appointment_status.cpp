/*
 * Maps stored appointment and payment statuses to translated texts and colours, and builds badge
 * labels from them. The status badge and the payment badge both end in makeBadge, which differs
 * only by the values passed in. Texts are translated at the moment of the call, so a label already
 * built keeps its language until it is built again.
 */
#include "app/ui/appointments/appointment_status.h"

#include "app/core/models/appointment_model.h"
#include "app/core/services/translate.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/core/utils/currency_helper.h"

namespace {

constexpr QColor kUpcoming{0x21, 0x96, 0xF3};
constexpr QColor kCompleted{0x4C, 0xAF, 0x50};
constexpr QColor kCancelled{0xF4, 0x43, 0x36};
constexpr QColor kOther{0x94, 0xA3, 0xB8};

QLabel* makeBadge(const QString& text, const QFont& font, const QColor& foreground, const QColor& background,
                  int radius, const QString& padding, const QString& objectName, QWidget* parent) {
    auto* badge = new QLabel(text, parent);
    badge->setObjectName(objectName);
    badge->setFont(font);
    badge->setAlignment(Qt::AlignCenter);
    badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The first arg call fills %1 and %2 together, then each later one fills the lowest marker
    // left. HexArgb keeps the background's alpha, which the plain colour name would drop: without
    // it a 10 % tint would turn solid.
    badge->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: %3px; padding: %4; }")
                             .arg(foreground.name(), background.name(QColor::HexArgb))
                             .arg(radius)
                             .arg(padding));
    return badge;
}

}  // namespace

QString appointmentStatusLabel(const QString& status) {
    if (status == AppointmentStatus::upcoming) return i18n::tr("status_upcoming");
    if (status == AppointmentStatus::completed) return i18n::tr("status_completed");
    if (status == AppointmentStatus::cancelled) return i18n::tr("status_cancelled");
    // An unknown status reaches the user untranslated, and appointmentStatusColor pairs it with
    // kOther.
    return status;
}

QColor appointmentStatusColor(const QString& status) {
    if (status == AppointmentStatus::upcoming) return kUpcoming;
    if (status == AppointmentStatus::completed) return kCompleted;
    if (status == AppointmentStatus::cancelled) return kCancelled;
    return kOther;
}

QLabel* makeStatusBadge(const QString& status, QWidget* parent) {
    const QColor colour = appointmentStatusColor(status);
    return makeBadge(appointmentStatusLabel(status), AppFonts::text(12, QFont::DemiBold), colour,
                     AppColors::withAlpha(colour, 0.1), 8, QStringLiteral("4px 10px"), QStringLiteral("statusBadge"),
                     parent);
}

std::optional<PaymentBadge> paymentBadgeFor(const AppointmentModel& appointment, const QString& currency) {
    // A missing payment status becomes an empty string, which matches neither case below and so
    // yields no badge.
    const QString status = appointment.paymentStatus().value_or(QString());
    if (status == QStringLiteral("paid"))
        return PaymentBadge{i18n::tr("appt_paid_badge"), QColor(0x16, 0xA3, 0x4A), QColor(0xDC, 0xFC, 0xE7)};
    if (status == QStringLiteral("deposit_paid"))
        return PaymentBadge{i18n::tr("appt_deposit_badge") + QLatin1Char(' ') +
                                CurrencyHelper::format(appointment.paymentAmount().value_or(0.0), currency),
                            QColor(0xB4, 0x53, 0x09), QColor(0xFE, 0xF3, 0xC7)};
    return std::nullopt;
}

// The caller must check for nullptr before adding the label to a layout. The text comes from
// paymentBadgeFor, so a deposit without a stored amount is formatted as 0 in the given currency.
QLabel* makePaymentBadge(const AppointmentModel& appointment, const QString& currency, QWidget* parent) {
    const std::optional<PaymentBadge> badge = paymentBadgeFor(appointment, currency);
    if (!badge) return nullptr;
    return makeBadge(badge->text, AppFonts::text(9, QFont::Bold), badge->foreground, badge->background, 4,
                     QStringLiteral("1px 5px"), QStringLiteral("paymentBadge"), parent);
}
