#include "app/ui/appointments/appointment_tile.h"

#include "app/core/providers/salon_providers.h"
#include "app/core/services/app_localizations.h"
#include "app/core/services/database_service.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/core/utils/currency_helper.h"
#include "app/ui/appointments/appointment_status.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/elided_label.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Widths of the columns whose content changes from row to row (names, amounts, statuses), so
// that the times, member chips, prices and status badges of a list stand one under the other.
constexpr int kMemberWidth = 120;
constexpr int kPriceWidth = 96;
constexpr int kStatusWidth = 88;

// The width of any "HH:mm" in the given font, whether or not its digits are all as wide.
int timeWidth(const QFont& font) {
    const QFontMetrics metrics(font);
    int digit = 0;
    for (char d = '0'; d <= '9'; ++d) digit = std::max(digit, metrics.horizontalAdvance(QLatin1Char(d)));
    return 4 * digit + metrics.horizontalAdvance(QLatin1Char(':'));
}

}  // namespace

AppointmentTile::AppointmentTile(state::Container& container, const AppointmentModel& appointment,
                                 std::function<void()> onTap, QWidget* parent)
    : CardFrame(CardStyle{.radius = 10, .border = AppColors::border}, parent),
      m_watch(container, this),
      m_appointment(appointment),
      m_onTap(std::move(onTap)),
      m_phone(appointment.clientPhone().value_or(QString())),
      m_currency(CurrencyHelper::defaultCurrency) {
    setObjectName(QStringLiteral("tile-") + appointment.id());
    if (m_onTap) setCursor(Qt::PointingHandCursor);

    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(14, 10, 14, 10);
    m_row->setSpacing(12);
    m_time = makeLabel(QString(), AppFonts::text(15, QFont::Bold), AppColors::textStrong, QStringLiteral("tileTime"));
    m_time->setFixedWidth(timeWidth(m_time->font()));
    m_row->addWidget(m_time);

    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    m_client = makeLabel(QString(), AppFonts::text(14, QFont::DemiBold), AppColors::textStrong,
                         QStringLiteral("tileClient"));
    // The service and phone can be longer than the row: cut them with an ellipsis, not mid-digit.
    m_subtitle = new ElidedLabel;
    styleLabel(m_subtitle, AppFonts::text(12), AppColors::textSecondary, QStringLiteral("tileSubtitle"));
    for (QLabel* label : std::initializer_list<QLabel*>{m_client, m_subtitle}) {
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        column->addWidget(label);
    }
    m_row->addLayout(column, 1);

    m_member = new ElidedLabel;
    styleLabel(m_member, AppFonts::text(11), AppColors::textSecondary, QStringLiteral("tileMember"));
    m_member->setFixedWidth(kMemberWidth);
    // An unassigned row keeps the chip's place so that the columns after it stay aligned.
    QSizePolicy memberPolicy = m_member->sizePolicy();
    memberPolicy.setRetainSizeWhenHidden(true);
    m_member->setSizePolicy(memberPolicy);
    m_member->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 6px; padding: 2px 8px; }")
                                .arg(AppColors::hover.name()));
    m_row->addWidget(m_member, 0, Qt::AlignVCenter);

    m_priceColumn = new QVBoxLayout;
    m_priceColumn->setSpacing(3);
    m_price = makeLabel(QString(), AppFonts::text(14, QFont::DemiBold), AppColors::textStrong, QStringLiteral("tilePrice"));
    m_price->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    m_price->setMinimumWidth(kPriceWidth);
    m_priceColumn->addWidget(m_price, 0, Qt::AlignTrailing);
    m_row->addLayout(m_priceColumn);

    m_watch.watch(ownerSalonProvider, [this](const state::AsyncValue<std::optional<SalonModel>>& salon) {
        const std::optional<SalonModel> current = salon.valueOr(std::nullopt);
        const QString currency = current ? current->currency() : CurrencyHelper::defaultCurrency;
        if (currency == m_currency && m_status) return;
        m_currency = currency;
        render();
    });
    loadPhone();
}

void AppointmentTile::setAppointment(const AppointmentModel& appointment) {
    if (appointment == m_appointment) return;
    m_appointment = appointment;
    render();
}

void AppointmentTile::render() {
    const AppointmentModel& a = m_appointment;
    // Appointment times are the salon's wall clock held in the UTC fields.
    m_time->setText(a.dateTime().toUTC().toString(QStringLiteral("HH:mm")));
    m_client->setText(a.clientName() ? *a.clientName()
                                     : AppLocalizations::text(QStringLiteral("common_client"), QStringLiteral("Client")));
    m_subtitle->setFullText(m_phone.isEmpty() ? a.serviceName()
                                              : a.serviceName() + QStringLiteral("  •  ") + m_phone);
    m_member->setFullText(a.assignedMemberName().value_or(QString()));
    m_member->setVisible(a.assignedMemberName().has_value());
    m_price->setText(CurrencyHelper::format(a.price(), m_currency));

    delete m_payment;
    m_payment = makePaymentBadge(a, m_currency);
    if (m_payment) m_priceColumn->addWidget(m_payment, 0, Qt::AlignTrailing);
    delete m_status;
    m_status = makeStatusBadge(a.status());
    m_status->setMinimumWidth(kStatusWidth);
    m_row->addWidget(m_status);
}

QCoro::Task<> AppointmentTile::loadPhone() {
    const QString clientId = m_appointment.clientId();
    // Desk bookings without a number and walk-ins have no user document to look in.
    if (!m_phone.isEmpty() || clientId.isEmpty() || clientId == kWalkInClientId) co_return;
    QPointer<AppointmentTile> self(this);
    std::optional<QString> phone;
    try {
        const DatabaseService db;
        QCoro::Task<std::optional<QString>> lookup = db.getClientPhone(clientId);
        phone = co_await std::move(lookup);
    } catch (const std::exception&) {
        co_return;  // no phone is shown; the tile stays as it is
    }
    if (!self || !phone || phone->isEmpty()) co_return;
    m_phone = *phone;
    render();
}

void AppointmentTile::mouseReleaseEvent(QMouseEvent* event) {
    if (m_onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        m_onTap();
        return;
    }
    CardFrame::mouseReleaseEvent(event);
}
