/*
 * Holds the booking's choices and the rules between them, without any widget. Services and a pack
 * exclude each other, and changing either drops the chosen member. The selected date and its
 * appointments are replaced together by finishDayLoad, and hours and isHourAvailable work from
 * that pair. At the end, order turns the choices and the typed texts into the data to be stored.
 */
#include "app/ui/booking/booking_form_state.h"

#include "app/core/models/loose_fields.h"
#include "app/core/models/member_priority.h"
#include "app/core/models/opening_hours.h"
#include "app/core/models/service_entry.h"
#include "app/core/services/translate.h"
#include "app/ui/booking/bookable_services.h"

#include <algorithm>

using firestore::Map;
using firestore::Value;

namespace {

constexpr int kDefaultFirstHour = 8;
constexpr int kDefaultLastHour = 20;

// The hour of an "HH:mm" text: the part before the first colon, when it is an hour of the day.
int hourOf(const Map& entry, const char* key, const QString& absent, int fallback) {
    const auto it = entry.find(QString::fromLatin1(key));
    const bool missing = it == entry.end() || it->second.isNull();
    if (!missing && !it->second.isString()) return fallback;
    const QString text = missing ? absent : it->second.toString();
    bool ok = false;
    const int hour = text.section(QLatin1Char(':'), 0, 0).toInt(&ok);
    // "24:00" or "-1" reads as a number but would offer hours no day has.
    return ok && hour >= 0 && hour <= 23 ? hour : fallback;
}

// Touching ends don't overlap. Against an appointment at 10:00 lasting 60 minutes, a start at
// 11:00 is free and one at 10:30 is not.
bool overlaps(const QDateTime& start, const QDateTime& end, const AppointmentModel& a) {
    return start < a.dateTime().addSecs(60LL * a.durationMinutes()) && end > a.dateTime();
}

}  // namespace

BookingFormState::BookingFormState(SalonModel salon, QList<TeamMemberModel> team, QList<Map> packs, QDate today)
    : m_salon(std::move(salon)), m_team(std::move(team)), m_packs(std::move(packs)), m_date(today) {
    // Reads the member and not the parameter, which has been moved from.
    m_bookable = booking::bookableServices(m_salon);
    m_categories = serviceCategoriesOf(m_bookable, false);
}

// --- Services and packs ---

BookingFormState::Toggle BookingFormState::toggleService(const Map& service) {
    const QString name = ServiceEntry(service).name();
    if (isSelected(service)) {
        m_selected.removeIf([&](const Map& s) { return ServiceEntry(s).name() == name; });
        m_member.reset();
        return Toggle::deselected;
    }
    if (m_selected.size() >= kMaxServices) return Toggle::refused;
    m_selected.append(service);
    m_pack.reset();
    m_member.reset();
    return Toggle::selected;
}

void BookingFormState::tapPack(int index) {
    // A second tap on the selected pack clears it.
    if (m_pack == index) {
        m_pack.reset();
    } else {
        m_pack = index;
        m_selected.clear();
    }
    m_member.reset();
}

void BookingFormState::chooseCategory(const std::optional<QString>& category) {
    m_category = category;
    // Each category starts folded again; the selected services, pack and member stay.
    m_showAll = false;
}

bool BookingFormState::isSelected(const Map& service) const {
    const QString name = ServiceEntry(service).name();
    return std::any_of(m_selected.begin(), m_selected.end(),
                       [&](const Map& s) { return ServiceEntry(s).name() == name; });
}

QList<Map> BookingFormState::serviceList() const {
    if (!m_category) return m_bookable;
    QList<Map> list;
    std::copy_if(m_bookable.begin(), m_bookable.end(), std::back_inserter(list),
                 [&](const Map& s) { return ServiceEntry(s).category() == *m_category; });
    return list;
}

QList<Map> BookingFormState::shownServices() const {
    const QList<Map> list = serviceList();
    return m_showAll ? list : list.first(std::min<qsizetype>(list.size(), kFirstServices));
}

bool BookingFormState::packsShown() const { return !m_packs.isEmpty() && !m_category && m_selected.isEmpty(); }

// --- Date and time ---

const Value* BookingFormState::dayEntry(const QDate& date) const {
    return LooseFields::entryOf(m_salon.workingHours(), QString::fromLatin1(OpeningHours::days()[date.dayOfWeek() - 1].key));
}

// A closed date wins over the weekly hours. A day without an entry is closed, and so is a map
// whose isOpen is missing or null. An entry that isn't a map counts as open, as does an isOpen of
// any type other than the boolean false.
bool BookingFormState::isDayOpen(const QDate& date) const {
    if (m_salon.isClosedOnDate(appointmentDayStart(date))) return false;
    const Value* entry = dayEntry(date);
    if (!entry) return false;
    if (!entry->isMap()) return true;
    const auto isOpen = entry->toMap().find(QStringLiteral("isOpen"));
    if (isOpen == entry->toMap().end() || isOpen->second.isNull()) return false;
    return !(isOpen->second.isBool() && !isOpen->second.toBool());
}

QDate BookingFormState::pickerStart() const {
    for (int i = 0; i < kOpenDaySearch; ++i)
        if (isDayOpen(m_date.addDays(i))) return m_date.addDays(i);
    // No open day was found in the searched span, so the day just after it is returned untested.
    return m_date.addDays(kOpenDaySearch);
}

QList<int> BookingFormState::hours() const {
    int first = kDefaultFirstHour;
    int last = kDefaultLastHour;
    if (const Value* entry = dayEntry(m_date); entry && entry->isMap()) {
        first = hourOf(entry->toMap(), "open", QStringLiteral("09:00"), kDefaultFirstHour);
        last = hourOf(entry->toMap(), "close", QStringLiteral("18:00"), kDefaultLastHour);
    }
    QList<int> list;
    // The closing hour is included: "09:00" to "18:00" gives ten entries, 9 to 18. A closing hour
    // before the opening one gives an empty list.
    for (int h = first; h <= last; ++h) list << h;
    return list;
}

bool BookingFormState::correctHour() {
    const QList<int> list = hours();
    if (list.isEmpty() || list.contains(m_time.hour())) return false;
    // Keeps the minutes: 07:15 on a day opening at 9 becomes 09:15. The first hour is taken even
    // if nobody is free then.
    m_time = QTime(list.front(), m_time.minute());
    return true;
}

// Asks whether one qualified member is free for the first selected service, starting at the hour
// or at half past. If the sole member is busy from 10:00 to 10:30, a 60-minute service still fits
// at 10:30, so 10 is available. Without a named service, or with a pack, only a closed date rules
// the hour out.
bool BookingFormState::isHourAvailable(int hour) const {
    if (m_salon.isClosedOnDate(appointmentDayStart(m_date))) return false;
    if (packMode() || m_selected.isEmpty() || firstServiceName().isEmpty()) return true;
    const QString name = firstServiceName();
    const QString day = calendarDateKey(m_date);
    QList<TeamMemberModel> qualified;
    std::copy_if(m_team.begin(), m_team.end(), std::back_inserter(qualified), [&](const TeamMemberModel& m) {
        return m.isActive() && performsService(m, name) && !m.unavailableDates().contains(day);
    });
    const int minutes = ServiceEntry(m_selected.front()).duration();
    for (const int offset : {0, 30}) {
        // Built from the date's own fields in the stored time base, whatever the device's zone.
        const QDateTime start = appointmentWallClock(m_date, QTime(hour, offset));
        const QDateTime end = start.addSecs(60LL * minutes);
        for (const TeamMemberModel& member : qualified) {
            const bool busy = std::any_of(m_day.begin(), m_day.end(), [&](const AppointmentModel& a) {
                return a.assignedMemberId() == member.id() && overlaps(start, end, a);
            });
            if (!busy) return true;
        }
    }
    return false;
}

bool BookingFormState::finishDayLoad(int load, const QDate& date, QList<AppointmentModel> appointments) {
    // Once load 3 is applied, a late answer to load 2 is refused and changes nothing.
    if (load < m_appliedLoad) return false;
    m_appliedLoad = load;
    m_date = date;
    m_day = std::move(appointments);
    return true;
}

// --- Member ---

QString BookingFormState::firstServiceName() const {
    return m_selected.isEmpty() ? QString() : ServiceEntry(m_selected.front()).name();
}

// The first selected service alone decides who qualifies; with no service the list is empty.
QList<TeamMemberModel> BookingFormState::memberChoices() const {
    if (m_selected.isEmpty()) return {};
    const QString name = firstServiceName();
    QList<TeamMemberModel> members;
    std::copy_if(m_team.begin(), m_team.end(), std::back_inserter(members),
                 [&](const TeamMemberModel& m) { return m.isActive() && performsService(m, name); });
    return members;
}

// --- WhatsApp ---

void BookingFormState::whatsappEdited(const QString& text) {
    // Spaces around the number don't count as a change, but any other edit withdraws the
    // verification.
    if (m_verified && text.trimmed() != *m_verified) m_verified.reset();
}

booking::BookingOrder BookingFormState::order(const QString& nameText, const QString& whatsappText) const {
    booking::BookingOrder o;
    o.salon = m_salon;
    o.team = m_team;
    o.bookable = m_bookable;
    o.services = m_selected;
    if (m_pack) o.pack = m_packs.at(*m_pack);
    o.memberId = m_member;
    o.start = appointmentWallClock(m_date, QTime(m_time.hour(), m_time.minute()));
    const QString name = nameText.trimmed();
    // A blank name is replaced by the translated word for a client, while a blank number leaves
    // the phone unset.
    o.clientName = name.isEmpty() ? i18n::tr("common_client") : name;
    const QString phone = whatsappText.trimmed();
    if (!phone.isEmpty()) o.phone = phone;
    return o;
}
