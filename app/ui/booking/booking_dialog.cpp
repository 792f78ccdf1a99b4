/*
 * Runs the booking dialog from opening to stored appointment. showBookingDialog checks the salon
 * and team, reads the packs and builds a BookingFormState, which the dialog's body then owns. Each
 * choice goes to that form first, and redraw then rebuilds the choice widgets from it, so the
 * widgets hold no state of their own; the name, number and error line stay outside that rebuilt
 * part. Reading a day and submitting are coroutines that can outlive the body, so they check a
 * QPointer before touching members again after a wait.
 */
#include "app/ui/booking/booking_dialog.h"

#include "app/core/models/service_entry.h"
#include "app/core/models/service_pack.h"
#include "app/core/providers/appointments_providers.h"
#include "app/core/providers/salon_providers.h"
#include "app/core/providers/service_providers.h"
#include "app/core/services/database_service.h"
#include "app/core/services/translate.h"
#include "app/core/utils/bidi_text.h"
#include "app/core/utils/currency_helper.h"
#include "app/core/utils/money_total.h"
#include "app/ui/booking/bookable_services.h"
#include "app/ui/booking/booking_cards.h"
#include "app/ui/booking/booking_date_picker.h"
#include "app/ui/booking/booking_submission.h"
#include "app/ui/kit/chip.h"
#include "app/ui/kit/dialog_write.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/floating_message.h"
#include "app/ui/kit/flow_layout.h"
#include "app/ui/kit/material_icon.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/style_roles.h"
#include "platform/async/clock.h"
#include "platform/async/detach.h"
#include "platform/state/container.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

using firestore::Map;

namespace {

constexpr QColor kWhatsappGreen{0x25, 0xD3, 0x66};
constexpr int kFieldHeight = 44;
// Days before and after today that the date picker offers.
constexpr int kPickerDaysBack = 1;
constexpr int kPickerDaysAhead = 365;

// Creates the label without text and stores it through the reference, so that retranslate can fill
// it now and again after a language change.
QLabel* caption(QLabel*& label, const QString& objectName) {
    label = makeLabel(QString(), AppFonts::text(13, QFont::DemiBold), AppColors::text, objectName);
    return label;
}

QLineEdit* textField(const QString& objectName, const QIcon& icon) {
    auto* edit = new QLineEdit;
    edit->setObjectName(objectName);
    edit->setMinimumHeight(kFieldHeight);
    edit->addAction(icon, QLineEdit::LeadingPosition);
    return edit;
}

// A small caption over a field, with an optional icon before it.
QWidget* labelled(const QString& text, QWidget* field, std::optional<MaterialIcon> icon = std::nullopt) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    if (icon) {
        auto* glyph = new QLabel;
        glyph->setPixmap(materialPixmap(*icon, AppColors::textSecondary, 18));
        row->addWidget(glyph);
    }
    row->addWidget(makeLabel(text, AppFonts::text(13, QFont::DemiBold), AppColors::text), 1);
    column->addLayout(row);
    column->addWidget(field);
    return box;
}

QComboBox* comboField(const QString& objectName) {
    auto* combo = new QComboBox;
    combo->setObjectName(objectName);
    combo->setFixedHeight(kFieldHeight);
    // hourField casts the model back to QStandardItemModel to disable single entries, so the combo
    // must carry that type. The combo is its parent and deletes it.
    combo->setModel(new QStandardItemModel(combo));
    // As wide as its row gives it, whatever its entries say: an hour marked "indisponible" would
    // otherwise widen its field and push the row past the dialog's margins.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // With this size policy the width hint comes from three characters and the icon, not from the
    // longest entry.
    combo->setMinimumContentsLength(3);
    return combo;
}

// Pads to two digits with a zero: 5 gives "05", 15 stays "15".
QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// A price kept whole ("550 MAD") inside a line of either direction.
QString priceText(double price, const QString& currency) {
    return bidi::isolateLtr(CurrencyHelper::format(price, currency));
}

// "3 services · 165min · 550 MAD": how many, how long, how much.
QString summaryLine(qsizetype count, int minutes, double price, const QString& currency) {
    return i18n::tr("booking_services_summary", {{"count", QString::number(count)},
                                                 {"minutes", QString::number(minutes)},
                                                 {"price", priceText(price, currency)}});
}

}  // namespace

QCoro::Task<bool> showBookingDialog(QWidget* window, state::Container& container, BookingTools tools) {
    // The window may be destroyed while the packs are being read, so it is held weakly and tested
    // again after that wait.
    QPointer<QWidget> host(window);
    if (!host) co_return false;
    const auto salonValue = container.read(ownerSalonProvider);
    const auto teamValue = container.read(ownerTeamProvider);
    // A salon or team that failed before any value opens nothing.
    if ((salonValue.hasError() && !salonValue.hasValue()) || (teamValue.hasError() && !teamValue.hasValue()))
        co_return false;
    // A salon with no value yet ends up here as nullopt and gets the same message as a salon
    // without bookable services.
    const std::optional<SalonModel> salon = salonValue.valueOr(std::nullopt);
    if (!salon || booking::bookableServices(*salon).isEmpty()) {
        showFloatingMessage(host, tools.clock, i18n::tr("appointments_add_services_first"), AppColors::warning);
        co_return false;
    }
    QList<TeamMemberModel> team;
    // Inactive members are left out here, so the form and the order made from it carry active ones
    // only.
    for (const TeamMemberModel& member : teamValue.valueOr({}))
        if (member.isActive()) team.append(member);

    // The packs as stored now, not as the salon was last delivered.
    QList<Map> packs;
    try {
        const QString salonId = salon->id();
        // The shared pointer stays in the coroutine's frame and keeps the service alive until the
        // read has ended.
        const std::shared_ptr<const DatabaseService> db = container.read(databaseServiceProvider);
        QCoro::Task<QList<Map>> read = db->getServicePacks(salonId);
        packs = co_await std::move(read);
    } catch (const std::exception& e) {
        qWarning().noquote() << "⚠️ Booking: the salon's packs could not be read:" << e.what();
        co_return false;
    }
    // Tested after the wait and before the window is used as the dialog's parent.
    if (!host) co_return false;

    // The form starts on today's local date, taken from the injected clock rather than from the
    // system.
    const BookingFormState form(*salon, team, packs, tools.clock.now().toLocalTime().date());
    // The container is captured by reference and the body keeps that reference, so it must outlive
    // the dialog. The form and tools are copied.
    std::function<QWidget*(DialogHandle<bool>)> body = [&container, form, tools](DialogHandle<bool> handle) {
        auto* dialog = new BookingDialogBody(form, container, tools, handle);
        // The dialog opens without waiting for the day's appointments; the hours are marked again
        // when they arrive.
        dialog->loadDayAppointments();
        return dialog;
    };
    const QString title = i18n::tr("appointments_new");
    QCoro::Task<std::optional<bool>> open = showDesktopDialog<bool>(host, title, body);
    // A dialog dismissed without a result gives nullopt, which counts as nothing booked.
    const std::optional<bool> booked = co_await std::move(open);
    co_return booked.value_or(false);
}

// Builds the lasting widgets once and leaves their captions empty. The order matters: retranslate
// writes to both labels and the button, and its redraw replaces m_choices, so these must exist
// before the last line runs.
BookingDialogBody::BookingDialogBody(BookingFormState form, state::Container& container, BookingTools tools,
                                     DialogHandle<bool> handle, QWidget* parent)
    : QWidget(parent),
      m_form(std::move(form)),
      m_container(container),
      m_tools(std::move(tools)),
      m_handle(std::move(handle)) {
    setObjectName(QStringLiteral("bookingDialog"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(16);

    m_name = textField(QStringLiteral("bookingClientName"), materialIcon(MaterialIcon::person, AppColors::textMuted, 20));
    auto* nameBox = new QVBoxLayout;
    nameBox->setSpacing(6);
    nameBox->addWidget(caption(m_nameLabel, QStringLiteral("bookingClientNameLabel")));
    nameBox->addWidget(m_name);
    m_column->addLayout(nameBox);

    m_whatsapp = textField(QStringLiteral("bookingWhatsapp"), materialIcon(MaterialIcon::chatBubbleOutline, kWhatsappGreen, 20));
    m_whatsapp->setPlaceholderText(booking::kExampleNumber);
    m_whatsapp->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    // Numbers read left to right in every language.
    m_whatsapp->setLayoutDirection(Qt::LeftToRight);
    // Editing the number can withdraw its verified state. No redraw follows, as the choices don't
    // show the number.
    connect(m_whatsapp, &QLineEdit::textChanged, this, [this](const QString& text) { m_form.whatsappEdited(text); });
    auto* whatsappBox = new QVBoxLayout;
    whatsappBox->setSpacing(6);
    whatsappBox->addWidget(caption(m_whatsappLabel, QStringLiteral("bookingWhatsappLabel")));
    whatsappBox->addWidget(m_whatsapp);
    m_column->addLayout(whatsappBox);

    // An empty placeholder that marks the place in the column; the first redraw swaps it for the
    // real choices.
    m_choices = new QWidget;
    m_column->addWidget(m_choices);

    m_error = makeLabel(QString(), AppFonts::text(13), AppColors::danger, QStringLiteral("bookingError"));
    m_error->setWordWrap(true);
    m_error->hide();
    m_column->addWidget(m_error);

    m_create = new QPushButton;
    m_create->setObjectName(QStringLiteral("createAppointment"));
    m_create->setMinimumHeight(48);
    m_create->setCursor(Qt::PointingHandCursor);
    setButtonVariant(m_create, ButtonVariant::Primary);
    // The click handler can't wait for a coroutine, so submit runs detached. Its own guard turns
    // away a second press.
    connect(m_create, &QPushButton::clicked, this, [this] { async::detach(submit(), QStringLiteral("Booking")); });
    m_column->addWidget(m_create);

    retranslate();
}

// Qt sends LanguageChange when a translator is installed or removed, so an open dialog changes
// language without losing what was typed or chosen.
void BookingDialogBody::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

void BookingDialogBody::retranslate() {
    m_nameLabel->setText(i18n::tr("appointments_client_name"));
    m_whatsappLabel->setText(i18n::tr("appointments_client_whatsapp"));
    m_create->setText(i18n::tr("appointments_create"));
    // The choices take their texts while being built, so translating them means building them
    // again.
    redraw();
}

// Takes a load number from the form before the read begins. finishDayLoad later uses it to tell a
// late answer from a current one.
void BookingDialogBody::loadDayAppointments() {
    async::detach(loadDay(m_form.startDayLoad(), m_form.selectedDate()), QStringLiteral("Reading the day's appointments"));
}

// Reads one day's appointments and gives them to the form together with the date, so the shown
// date and its appointments change in one step. The date is passed by value because the coroutine
// goes on after the caller's argument is gone.
QCoro::Task<> BookingDialogBody::loadDay(int load, QDate date) {
    QPointer<BookingDialogBody> self(this);
    const QString salonId = m_form.salon().id();
    const QDateTime day = appointmentDayStart(date);
    const std::shared_ptr<const DatabaseService> db = m_container.read(databaseServiceProvider);
    QList<AppointmentModel> appointments;
    try {
        QCoro::Task<QList<AppointmentModel>> read = db->getSalonAppointmentsForDate(salonId, day);
        appointments = co_await std::move(read);
    } catch (const std::exception& e) {
        // The hours are then marked from what the dialog had; the date stays as it was.
        qWarning().noquote() << "⚠️ Booking: the day's appointments could not be read:" << e.what();
        co_return;
    }
    // The body may have been deleted or the dialog closed during the read; m_handle is a member,
    // so self must be tested first.
    if (!self || !m_handle.isOpen()) co_return;
    // An answer older than the one already applied is refused, and nothing is drawn. If the
    // opening read ends after the read of a day picked later, the picked day stays.
    if (m_form.finishDayLoad(load, date, std::move(appointments))) redraw();
}

// --- Drawing ---

void BookingDialogBody::redraw() {
    // Comes before the fields are built: a new date can have other opening hours, and the hour
    // field must show an hour from its own list.
    m_form.correctHour();
    auto* choices = new QWidget;
    choices->setObjectName(QStringLiteral("bookingChoices"));
    auto* column = new QVBoxLayout(choices);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    addServiceChoices(column);
    column->addSpacing(4);
    addDateAndTime(column);
    if (m_form.memberFieldShown()) addMemberField(column);

    // The old choices leave the tree at once but are deleted later: the click that led here may
    // still be running inside one of them. Their layout item is ours to delete.
    delete m_column->replaceWidget(m_choices, choices);
    m_choices->hide();
    m_choices->setParent(nullptr);
    m_choices->deleteLater();
    m_choices = choices;
    // A day read can finish and redraw while a booking is being written. Without the second
    // condition that would enable the button again in the middle of the write.
    m_create->setEnabled(m_form.canSubmit() && !m_submitting);
}

// Adds, from top to bottom, the category chips, the packs, the services, the total and the note on
// automatic assignment. Packs appear only while the form says so, so picking a service or a
// category can make them vanish at the next redraw.
void BookingDialogBody::addServiceChoices(QVBoxLayout* column) {
    const QString currency = m_form.salon().currency();
    column->addWidget(makeLabel(i18n::tr("appointments_service_label"), AppFonts::text(15, QFont::DemiBold),
                                AppColors::textStrong, QStringLiteral("bookingServiceHeading")));

    if (!m_form.categories().isEmpty()) {
        auto* chips = new QWidget;
        chips->setObjectName(QStringLiteral("bookingCategories"));
        auto* flow = new FlowLayout(chips, 6, 6);
        flow->setContentsMargins(0, 0, 0, 0);
        // The leading nullopt is the chip for everything; it matches the form's state when no
        // category is chosen.
        QList<std::optional<QString>> values{std::nullopt};
        for (const QString& category : m_form.categories()) values << category;
        for (const std::optional<QString>& value : values) {
            auto* chip = new Chip(value.value_or(i18n::tr("booking_all")));
            chip->setObjectName(QStringLiteral("categoryChip"));
            chip->setSelected(m_form.selectedCategory() == value);
            // The value is captured by copy, since the list being looped over is gone by the time
            // of a click.
            connect(chip, &Chip::clicked, this, [this, value] {
                m_form.chooseCategory(value);
                redraw();
            });
            flow->addWidget(chip);
        }
        column->addWidget(chips);
    }

    if (m_form.packsShown()) {
        // A pack is known by its position in the form's list, so the card keeps the index and the
        // same index decides whether it is drawn as selected.
        for (int i = 0; i < m_form.packs().size(); ++i) {
            const ServicePack pack(m_form.packs().at(i));
            const QString details = summaryLine(pack.services().size(), booking::packDuration(pack, m_form.bookable()),
                                                pack.price(), currency);
            const QString name = pack.name();
            auto* card = new BookingChoiceCard(BookingChoiceCard::Kind::pack,
                                               name.isEmpty() ? i18n::tr("booking_pack_untitled") : name, details,
                                               m_form.selectedPack() == i);
            card->setObjectName(QStringLiteral("packCard"));
            connect(card, &BookingChoiceCard::tapped, this, [this, i] {
                m_form.tapPack(i);
                redraw();
            });
            column->addWidget(card);
        }
    }

    const QList<Map> list = m_form.serviceList();
    // Tests the whole list of the chosen category, while the cards below come from shownServices,
    // which may be a shortened part of it.
    if (list.isEmpty()) {
        column->addWidget(makeLabel(i18n::tr("appointments_no_services"), AppFonts::text(13), AppColors::textSecondary,
                                    QStringLiteral("bookingNoServices")));
    }
    for (const Map& service : m_form.shownServices()) {
        const ServiceEntry entry(service);
        const QString details =
            i18n::tr("booking_service_details", {{"minutes", QString::number(entry.duration())},
                                                 {"price", priceText(entry.price(), currency)}});
        auto* card = new BookingChoiceCard(BookingChoiceCard::Kind::service, entry.name(), details,
                                           m_form.isSelected(service));
        card->setObjectName(QStringLiteral("serviceCard"));
        connect(card, &BookingChoiceCard::tapped, this, [this, service] { toggleService(service); });
        column->addWidget(card);
    }
    // The button appears once there is something to hide: a list of exactly kFirstServices entries
    // is shown in full without it. Its count is that of the whole list, not of the hidden rest.
    if (list.size() > BookingFormState::kFirstServices) {
        auto* more = new QPushButton(m_form.showAll()
                                         ? i18n::tr("booking_see_less")
                                         : i18n::tr("booking_see_all_services", {{"count", QString::number(list.size())}}));
        more->setObjectName(QStringLiteral("bookingSeeAll"));
        more->setCursor(Qt::PointingHandCursor);
        setButtonVariant(more, ButtonVariant::Text);
        connect(more, &QPushButton::clicked, this, [this] {
            m_form.flipShowAll();
            redraw();
        });
        column->addWidget(more, 0, Qt::AlignHCenter);
    }

    const QList<Map>& selected = m_form.selectedServices();
    // Totals are shown for several services; a single one already has its minutes and price on its
    // card. Services of 30 and 45 minutes at 100 and 150 give a count of 2, 75 minutes and a price
    // of 250.
    if (m_form.severalServices()) {
        int minutes = 0;
        double price = 0;
        for (const Map& service : selected) {
            minutes += ServiceEntry(service).duration();
            price = MoneyTotal::add(price, ServiceEntry(service).price());
        }
        column->addWidget(makeLabel(summaryLine(selected.size(), minutes, price, currency),
                                    AppFonts::text(13, QFont::DemiBold), AppColors::brandDeep,
                                    QStringLiteral("bookingSummary")));
    }
    if (m_form.packMode() || m_form.severalServices()) {
        auto* note = new QWidget;
        note->setObjectName(QStringLiteral("bookingAutoAssign"));
        auto* row = new QHBoxLayout(note);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        auto* icon = new QLabel;
        icon->setPixmap(materialPixmap(MaterialIcon::autoAwesome, AppColors::brand, 18));
        row->addWidget(icon, 0, Qt::AlignTop);
        auto* text = makeLabel(i18n::tr("appointments_auto_assign"), AppFonts::text(12), AppColors::textSecondary);
        text->setWordWrap(true);
        row->addWidget(text, 1);
        column->addWidget(note);
    }
}

// A refused service leaves the form unchanged, so the message is enough and nothing is redrawn.
void BookingDialogBody::toggleService(const Map& service) {
    if (m_form.toggleService(service) == BookingFormState::Toggle::refused) {
        showFloatingMessage(window(), m_tools.clock, i18n::tr("booking_max_services"), AppColors::danger);
        return;
    }
    redraw();
}

void BookingDialogBody::addDateAndTime(QVBoxLayout* column) {
    auto* date = new QPushButton(materialIcon(MaterialIcon::calendarToday, AppColors::textSecondary, 18),
                                 QLocale().toString(m_form.selectedDate(), QStringLiteral("ddd d MMM yyyy")));
    date->setObjectName(QStringLiteral("bookingDate"));
    // As tall as the drop-downs beside it (the style sheet sets a button's own minimum).
    date->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    date->setCursor(Qt::PointingHandCursor);
    connect(date, &QPushButton::clicked, this, [this] { async::detach(pickDate(), QStringLiteral("Choosing the day")); });

    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    // The stretches share the width as 5, 4 and 3. In a row of 500 pixels the two gaps take 20,
    // and the other 480 split into 200, 160 and 120 unless a field needs more.
    row->addWidget(labelled(i18n::tr("common_date"), date), 5);
    row->addWidget(labelled(i18n::tr("common_time"), hourField()), 4);
    row->addWidget(labelled(i18n::tr("appointments_minutes"), minuteField()), 3);
    column->addLayout(row);
}

// Lists the opening hours of the selected date. The number is kept as item data, so the handler
// doesn't depend on the translated text, which may also carry the unavailable mark.
QComboBox* BookingDialogBody::hourField() {
    QComboBox* combo = comboField(QStringLiteral("bookingHour"));
    auto* model = static_cast<QStandardItemModel*>(combo->model());
    const QList<int> hours = m_form.hours();
    for (const int hour : hours) {
        auto* item = new QStandardItem(i18n::tr("booking_hour", {{"hour", twoDigits(hour)}}));
        item->setData(hour, Qt::UserRole);
        if (!m_form.isHourAvailable(hour)) {
            item->setText(item->text() + QStringLiteral(" — ") + i18n::tr("appointments_unavailable"));
            // Without these flags the entry stays visible in the list but the user can't pick it.
            item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
            item->setForeground(AppColors::textMuted);
            QFont italic = combo->font();
            italic.setItalic(true);
            item->setFont(italic);
        }
        model->appendRow(item);
    }
    // Shows the selected hour even when it is marked unavailable.
    combo->setCurrentIndex(std::max<int>(0, int(hours.indexOf(m_form.selectedTime().hour()))));
    if (hours.isEmpty()) combo->setCurrentIndex(-1);
    // activated fires for a user's choice and not for setCurrentIndex, so filling the field
    // doesn't start another redraw. The hour is read from the combo before redraw replaces it.
    connect(combo, &QComboBox::activated, this, [this, combo](int index) {
        m_form.chooseHour(combo->itemData(index, Qt::UserRole).toInt());
        redraw();
    });
    return combo;
}

QComboBox* BookingDialogBody::minuteField() {
    QComboBox* combo = comboField(QStringLiteral("bookingMinute"));
    // Offers twelve steps, 00 to 55, with the number as data.
    for (int minute = 0; minute < 60; minute += 5) combo->addItem(twoDigits(minute), minute);
    // A minute that is not a multiple of five, such as 7, is not found; the index is then -1 and
    // the field shows no entry.
    combo->setCurrentIndex(combo->findData(m_form.selectedTime().minute()));
    connect(combo, &QComboBox::activated, this, [this, combo](int index) {
        m_form.chooseMinute(combo->itemData(index).toInt());
        redraw();
    });
    return combo;
}

void BookingDialogBody::addMemberField(QVBoxLayout* column) {
    QComboBox* combo = comboField(QStringLiteral("bookingMember"));
    combo->addItem(i18n::tr("appointments_unassigned"));  // no data: no member
    const QList<TeamMemberModel> members = m_form.memberChoices();
    for (const TeamMemberModel& member : members) combo->addItem(member.name(), member.id());
    const std::optional<QString>& chosen = m_form.selectedMember();
    // With no member chosen, or one not in the list, the first entry, unassigned, is shown.
    combo->setCurrentIndex(chosen ? std::max(0, combo->findData(*chosen)) : 0);
    connect(combo, &QComboBox::activated, this, [this, combo](int index) {
        // The unassigned entry was added without data, so its QVariant is invalid and becomes
        // nullopt; an id would be a valid string.
        const QVariant id = combo->itemData(index);
        m_form.chooseMember(id.isValid() ? std::optional(id.toString()) : std::nullopt);
        redraw();
    });
    column->addWidget(labelled(i18n::tr("appointments_employee"), combo, MaterialIcon::person));
    if (members.isEmpty()) {
        column->addWidget(makeLabel(i18n::tr("appointments_no_qualified"), AppFonts::text(12), AppColors::warning,
                                    QStringLiteral("bookingNoQualified")));
    }
}

// --- Actions ---

QCoro::Task<> BookingDialogBody::pickDate() {
    QPointer<BookingDialogBody> self(this);
    const QDate today = m_tools.clock.now().toLocalTime().date();
    // The calendar gets its own copy of the form, so its test needs neither this body nor the
    // form's later state.
    std::function<bool(const QDate&)> open = [form = m_form](const QDate& date) { return form.isDayOpen(date); };
    // Both limits belong to the range, so it spans 367 days: one before today, today, and 365
    // after.
    QCoro::Task<std::optional<QDate>> pick = pickBookingDate(window(), m_form.pickerStart(), today.addDays(-kPickerDaysBack),
                                                             today.addDays(kPickerDaysAhead), open);
    const std::optional<QDate> chosen = co_await std::move(pick);
    if (!self || !chosen || !m_handle.isOpen()) co_return;
    // The date changes once its appointments are read; a failed read leaves it as it was.
    QCoro::Task<> load = loadDay(m_form.startDayLoad(), *chosen);
    co_await std::move(load);
}

// Writes the booking once, then either closes the dialog or makes the form usable again. What is
// needed after the wait is copied into locals first, because the body may be gone by then.
QCoro::Task<> BookingDialogBody::submit() {
    if (m_submitting || !m_form.canSubmit()) co_return;
    // Set before the first wait, so a second press returns at the guard above. It stays set after
    // a success, as the dialog is then finished.
    m_submitting = true;
    // Disabling the focused button would hand the focus to the next field, and the scrolling body
    // would jump to show that one: the body holds the focus meanwhile and gives it back.
    const bool pressedByFocus = m_create->hasFocus();
    if (pressedByFocus) setFocus(Qt::OtherFocusReason);
    m_create->setEnabled(false);
    m_error->hide();

    QPointer<BookingDialogBody> self(this);
    // Local copies of the handle and of the container's address can be used after the wait without
    // going through this.
    const DialogHandle<bool> handle = m_handle;
    state::Container* container = &m_container;
    // Takes the fields as they are at the press; what is typed during the write doesn't reach this
    // order.
    booking::BookingOrder order = m_form.order(m_name->text(), m_whatsapp->text());
    // The form has no clock and leaves this field for the caller to fill.
    order.createdAt = m_tools.clock.now().toLocalTime();
    const std::optional<QString> verified = m_form.verifiedNumber();
    // The submission gets the service by reference, so this pointer must stay in the frame until
    // it has ended.
    const std::shared_ptr<const DatabaseService> db = m_container.read(databaseServiceProvider);
    QCoro::Task<BookingSubmissionResult> submission = submitBooking(this, std::move(order), verified, *db, m_tools);
    QCoro::Task<BookingSubmissionResult> held = whileWriting(handle, std::move(submission));
    const BookingSubmissionResult result = co_await std::move(held);

    // Handled before self is tested: a stored booking must refresh the appointments even if the
    // body was destroyed during the write.
    if (result.outcome == BookingSubmissionResult::Outcome::booked) {
        container->invalidate(ownerAppointmentsRangeProvider);
        handle.complete(true);  // nothing when the dialog was already closed
        co_return;
    }
    if (!self) co_return;
    m_submitting = false;
    // Kept even when the booking failed, so the next press passes the number on as verified,
    // unless it is edited in between.
    if (result.verifiedNumber) m_form.setVerifiedNumber(*result.verifiedNumber);
    // Only a failure writes to the error line; another outcome leaves it hidden and the form ready
    // for a new press.
    if (result.outcome == BookingSubmissionResult::Outcome::failed) {
        m_error->setText(i18n::tr("booking_create_failed", {{"error", result.error}}));
        m_error->show();
    }
    m_create->setEnabled(m_form.canSubmit());
    // The focus returns only if the body still holds it, so a user who moved to another field
    // during the write isn't pulled away. A disabled button couldn't take it.
    if (pressedByFocus && hasFocus() && m_create->isEnabled()) m_create->setFocus(Qt::OtherFocusReason);
}
