/*
 * Shows a period's appointments with a search field, period and status chips, and a button for a
 * new booking. A period chip only sets the period provider; the appointments arrive through the
 * range provider's watch, pass through the filter and end as rows of the list model. Search and
 * status act on the appointments already held, without reading again. The body shows one page at a
 * time: the list, an empty message or an error with a retry. Clicking a row opens its detail
 * dialog.
 */
#include "app/ui/appointments/appointments_screen.h"

#include "app/core/providers/appointments_providers.h"
#include "app/core/providers/read_again.h"
#include "app/core/providers/salon_providers.h"
#include "app/core/providers/service_providers.h"
#include "app/core/services/client_phone_book.h"
#include "app/core/services/translate.h"
#include "app/core/services/whatsapp_otp_service.h"
#include "app/core/utils/currency_helper.h"
#include "app/ui/appointments/appointment_detail_dialog.h"
#include "app/ui/appointments/appointment_tile.h"
#include "app/ui/kit/chip.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/error_view.h"
#include "app/ui/kit/material_icon.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/style_roles.h"
#include "platform/async/clock.h"
#include "platform/async/detach.h"
#include "platform/state/container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int kSearchWidth = 250;

// Gives the translation key, not the text, so that retranslate can look it up again after a
// language change. The return after the switch covers a value outside the four named ones.
const char* periodKey(AppointmentsPeriod period) {
    switch (period) {
    case AppointmentsPeriod::lastWeek: return i18n::key("appointments_period_1w");
    case AppointmentsPeriod::last3Months: return i18n::key("appointments_period_3m");
    case AppointmentsPeriod::last6Months: return i18n::key("appointments_period_6m");
    case AppointmentsPeriod::lastYear: return i18n::key("appointments_period_1y");
    }
    return i18n::key("appointments_period_1w");
}

// The status chips, in their order, with the key of each label.
const std::pair<QLatin1StringView, const char*> kStatusChips[] = {
    {AppointmentStatusFilter::all, i18n::key("common_all")},
    {AppointmentStatus::upcoming, i18n::key("appointments_upcoming")},
    {AppointmentStatus::completed, i18n::key("appointments_completed")},
    {AppointmentStatus::cancelled, i18n::key("appointments_cancelled")},
};

}  // namespace

// The widgets are built before the watches are registered, because the watch callbacks use the
// chips, the count, the list and the error view. The labels start empty and get their texts from
// retranslate at the end.
AppointmentsScreen::AppointmentsScreen(state::Container& container, BookingOpener openBooking, QWidget* parent)
    : QWidget(parent), m_container(container), m_watch(container, this), m_openBooking(std::move(openBooking)) {
    setObjectName(QStringLiteral("appointmentsScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(32, 28, 32, 24);
    column->setSpacing(16);
    column->addLayout(buildHeader());
    column->addLayout(buildPeriodChips());
    column->addLayout(buildStatusRow());

    m_list = new QListView;
    m_list->setObjectName(QStringLiteral("appointmentsList"));
    m_list->setModel(&m_rows);
    m_list->setUniformItemSizes(true);  // a year's thousands of rows are laid out by one multiplication
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Its own page-coloured background: a repaint of the rows does not repaint the screen under them.
    m_list->setStyleSheet(QStringLiteral("QListView { background: %1; }").arg(AppColors::pageBackground.name()));
    m_list->viewport()->setCursor(Qt::PointingHandCursor);  // rows open their appointment
    auto* phones = new ClientPhoneBook(this);
    auto* tiles = new AppointmentTileDelegate(m_list);
    tiles->setPhoneLookup([phones](const QString& clientId) { return phones->phone(clientId); });
    tiles->setOpenable(true);
    m_list->setItemDelegate(tiles);
    // The delegate asks for phones while painting, so a number found later appears only once the
    // viewport is repainted. qOverload picks the update() without arguments, as QWidget has
    // several.
    connect(phones, &ClientPhoneBook::found, m_list->viewport(), qOverload<>(&QWidget::update));
    connect(tiles, &AppointmentTileDelegate::openRequested, this,
            [this](const AppointmentModel& appointment) {
                // The database service is read at the click, so the dialog gets the one current
                // then rather than the one from when the screen was built.
                showAppointmentDetailDialog(this, m_container, appointment, m_container.read(databaseServiceProvider));
            });

    m_none = makeLabel(QString(), AppFonts::text(14), AppColors::textMuted, QStringLiteral("appointmentsNone"));
    m_none->setAlignment(Qt::AlignCenter);
    m_body = new QStackedWidget;
    m_body->addWidget(m_list);
    m_body->addWidget(m_none);
    m_error = new ErrorView(QString());
    m_error->setObjectName(QStringLiteral("appointmentsError"));
    m_error->offerRetry();
    // The retry only asks for the range to be read again; its outcome comes back through the range
    // watch to showAppointments, which also decides whether the error stays.
    connect(m_error, &ErrorView::retryRequested, this,
            [this] { readAgain(m_container, ownerAppointmentsRangeProvider); });
    m_body->addWidget(m_error);
    column->addWidget(m_body, 1);

    connect(m_search, &QLineEdit::textChanged, this, [this] { showFiltered(Change::newSelection); });
    connect(m_new, &QPushButton::clicked, this, &AppointmentsScreen::openBooking);

    m_watch.watch(appointmentsPeriodProvider, [this](AppointmentsPeriod period) { showPeriod(period); });
    m_watch.watch(ownerSalonProvider, [tiles, this](const state::AsyncValue<std::optional<SalonModel>>& salon) {
        const std::optional<SalonModel> current = salon.valueOr(std::nullopt);
        // Without a salon value the prices fall back to the default currency. setCurrency only
        // stores the string, hence the repaint after it.
        tiles->setCurrency(current ? current->currency() : CurrencyHelper::defaultCurrency);
        m_list->viewport()->update();
    });
    // Read by the dialogs this screen opens: kept live while it stands.
    m_watch.listen(ownerTeamProvider, [](const auto&) {});
    m_watch.watch(ownerAppointmentsRangeProvider,
                  [this](const state::AsyncValue<QList<AppointmentModel>>& period) { showAppointments(period); });
    retranslate();
}

QLayout* AppointmentsScreen::buildHeader() {
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    m_title = makeLabel(QString(), AppFonts::heading(26, QFont::Bold), AppColors::textStrong,
                        QStringLiteral("appointmentsTitle"));
    m_count = makeLabel(QString(), AppFonts::text(14), AppColors::textSecondary, QStringLiteral("appointmentsCount"));
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("appointmentsSearch"));
    m_search->setFixedWidth(kSearchWidth);
    m_search->addAction(materialIcon(MaterialIcon::search, AppColors::textSecondary, 18), QLineEdit::LeadingPosition);
    row->addWidget(m_title);
    row->addWidget(m_count, 0, Qt::AlignBaseline);
    row->addStretch(1);
    row->addWidget(m_search);
    return row;
}

QLayout* AppointmentsScreen::buildPeriodChips() {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    for (const AppointmentsPeriod period : kAppointmentsPeriods) {
        auto* chip = new Chip(QString());
        // Drops what stands before the first dot of the period's text: "a.b" would give the name
        // "period-b".
        chip->setObjectName(QStringLiteral("period-") + toString(period).section(QLatin1Char('.'), 1));
        chip->setLook(Chip::Look::Tonal);
        // The click does not select the chip itself. The selection follows the provider through
        // showPeriod, so it is also right when the period is changed from elsewhere.
        connect(chip, &Chip::clicked, this, [this, period] { m_container.set(appointmentsPeriodProvider, period); });
        m_periodChips[period] = chip;
        row->addWidget(chip);
    }
    row->addStretch(1);
    return row;
}

QLayout* AppointmentsScreen::buildStatusRow() {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    for (const auto& [value, key] : kStatusChips) {
        auto* chip = new Chip(QString());
        const QString status(value);
        chip->setObjectName(QStringLiteral("status-") + status);
        chip->setSelected(status == m_status);
        connect(chip, &Chip::clicked, this, [this, status] { setStatus(status); });
        // The chips are stored in the order of kStatusChips; retranslate pairs the two by
        // position, so the order must stay the same.
        m_statusChips.emplace_back(status, chip);
        row->addWidget(chip);
    }
    row->addStretch(1);
    m_new = new QPushButton;
    m_new->setObjectName(QStringLiteral("appointmentsNewButton"));
    m_new->setIcon(materialIcon(MaterialIcon::add, Qt::white, 18));
    m_new->setCursor(Qt::PointingHandCursor);
    setButtonVariant(m_new, ButtonVariant::Primary);
    row->addWidget(m_new);
    return row;
}

// Selects exactly the chip whose value equals the status, then filters the held period again.
// Providers are not touched, so the choice belongs to this screen alone.
void AppointmentsScreen::setStatus(const QString& status) {
    m_status = status;
    for (const auto& [value, chip] : m_statusChips) chip->setSelected(value == status);
    showFiltered(Change::newSelection);
}

void AppointmentsScreen::showPeriod(AppointmentsPeriod period) {
    for (const auto& [value, chip] : m_periodChips) chip->setSelected(value == period);
}

void AppointmentsScreen::showFiltered(Change change) {
    // The count is the whole period's, not the matches': with 40 appointments and 3 matches it
    // still says 40.
    m_count->setText(i18n::tr("appointments_total", {{QStringLiteral("n"), QString::number(m_filter.total())}}));
    const QList<AppointmentModel> shown = m_filter.filtered(m_search->text(), m_status);
    // A live change keeps the rows in view where they are; a new search or status starts afresh,
    // from its first row (a reset alone keeps the old scroll position).
    if (change == Change::periodChanged) {
        m_rows.setRecords(shown);
    } else {
        m_rows.resetRecords(shown);
        m_list->scrollToTop();
    }
    // A failure comes before the rows, and the empty message is left for a successful result
    // without any. The row count is read after the model took the new records, so this must stay
    // last. The casts give the branches of the conditional one common pointer type.
    m_body->setCurrentWidget(m_failed              ? static_cast<QWidget*>(m_error)
                             : m_rows.rowCount() > 0 ? static_cast<QWidget*>(m_list)
                                                     : m_none);
}

void AppointmentsScreen::showAppointments(const state::AsyncValue<QList<AppointmentModel>>& period) {
    // What was kept through a failure may be another period's: the failure shows instead.
    m_failed = period.hasError();
    if (m_failed) m_error->setMessage(ErrorView::failure(period.error()->message()));
    m_count->setVisible(!m_failed);
    // On failure the filter is emptied, which also drops its remembered searches, so typing while
    // the error shows cannot bring old rows back. A period without a value yet counts as an empty
    // list. The search text and status chosen by the user stay in force for the new period.
    m_filter.setAppointments(m_failed ? QList<AppointmentModel>() : period.valueOr({}));
    showFiltered(Change::periodChanged);
}

void AppointmentsScreen::openBooking() {
    // The opener is handed in by whoever creates the screen; when it is empty, the button does
    // nothing.
    if (!m_openBooking) return;
    const BookingTools tools{async::Clock::instance(), {whatsapp_otp::requestCode, whatsapp_otp::verifyCode}};
    // The booking runs on as a detached task, so the click returns at once. It opens over the
    // top-level window, not just this screen.
    async::detach(m_openBooking(window(), m_container, tools), "booking dialog");
}

// Qt sends LanguageChange to widgets when a translator is installed or removed. The event still
// goes on to QWidget afterwards.
void AppointmentsScreen::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

// Sets each text that depends on the language, for the first time from the constructor and again
// on a language change. It needs every widget to exist, but reads no data again and leaves the
// rows and scroll position alone.
void AppointmentsScreen::retranslate() {
    m_title->setText(i18n::tr("appointments_title"));
    m_search->setPlaceholderText(i18n::tr("common_search") + QStringLiteral("..."));
    for (const auto& [period, chip] : m_periodChips) chip->setText(i18n::tr(periodKey(period)));
    for (size_t i = 0; i < m_statusChips.size(); ++i) m_statusChips[i].second->setText(i18n::tr(kStatusChips[i].second));
    m_new->setText(i18n::tr("appointments_new"));
    m_none->setText(i18n::tr("appointments_none"));
    m_count->setText(i18n::tr("appointments_total", {{QStringLiteral("n"), QString::number(m_filter.total())}}));
    // The rows hold no translated texts: the delegate looks up status and payment labels while
    // painting, so a repaint is enough.
    m_list->viewport()->update();
}
