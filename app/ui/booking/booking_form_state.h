#pragma once

#include "app/core/models/appointment_model.h"
#include "app/core/models/salon_model.h"
#include "app/core/models/team_member_model.h"
#include "app/ui/booking/booking_order.h"
#include "platform/firestore/value.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <QTime>
#include <optional>

// The choices of the booking dialog and what it derives from them, apart from the widgets that
// show them: which services and packs are offered and chosen, which days can be picked, which
// hours are offered and which of them a qualified member is free at, and who can be chosen. It
// reads the salon and team as they were when the dialog opened.
class BookingFormState {
public:
    static constexpr int kMaxServices = 5;
    // Services shown before "Voir tous les services".
    static constexpr int kFirstServices = 4;
    // Days the picker looks ahead for an open one to start on.
    static constexpr int kOpenDaySearch = 14;

    // team: the active members, by name; packs: the salon's packs read afresh; today: the device's
    // date, which the dialog starts on even when the salon is closed that day.
    BookingFormState(SalonModel salon, QList<TeamMemberModel> team, QList<firestore::Map> packs, QDate today);

    const SalonModel& salon() const { return m_salon; }
    const QList<TeamMemberModel>& team() const { return m_team; }
    const QList<firestore::Map>& bookable() const { return m_bookable; }
    const QList<firestore::Map>& packs() const { return m_packs; }
    const QStringList& categories() const { return m_categories; }

    // --- Services and packs ---
    enum class Toggle { selected, deselected, refused };
    // Selects the service, or deselects every selected service of its name. A sixth is refused
    // and nothing changes. Selecting clears the pack; either change clears the member.
    Toggle toggleService(const firestore::Map& service);
    // A tap on a pack card: the selected pack is let go, another one is selected in place of
    // every selected service. The member is cleared.
    void tapPack(int index);
    // None stands for every category. Shows the first services again.
    void chooseCategory(const std::optional<QString>& category);
    void flipShowAll() { m_showAll = !m_showAll; }

    const QList<firestore::Map>& selectedServices() const { return m_selected; }
    std::optional<int> selectedPack() const { return m_pack; }
    bool packMode() const { return m_pack.has_value(); }
    bool severalServices() const { return m_selected.size() >= 2; }
    const std::optional<QString>& selectedCategory() const { return m_category; }
    bool showAll() const { return m_showAll; }
    bool isSelected(const firestore::Map& service) const;
    // The bookable services of the selected category (all without one), and the part shown.
    QList<firestore::Map> serviceList() const;
    QList<firestore::Map> shownServices() const;
    // Packs are offered while neither a category nor a service is chosen.
    bool packsShown() const;
    bool canSubmit() const { return !m_selected.isEmpty() || m_pack.has_value(); }

    // --- Date and time ---
    // Whether the salon takes bookings that day: not a closed date, and a day entry of its
    // weekday that is open (an entry that is not a map counts as open; a map needs `isOpen`).
    bool isDayOpen(const QDate& date) const;
    // The day the picker opens on: the first open one of the kOpenDaySearch days from the
    // selected date, else the day after them.
    QDate pickerStart() const;
    // The hours offered on the selected date, from the opening hour to the closing hour, both
    // included (8 to 20 without a day entry); empty when the salon closes before it opens.
    QList<int> hours() const;
    // Moves the selected hour to the first offered one when the list does not hold it; the
    // minutes stay. Returns whether it moved.
    bool correctHour();
    // Whether a qualified member (active, performing the first selected service, not unavailable
    // that day) has no appointment of the day in the way of that service starting on the hour or
    // at half past. Always true in pack mode or without a service; never on a closed date.
    bool isHourAvailable(int hour) const;
    void chooseHour(int hour) { m_time = QTime(hour, m_time.minute()); }
    void chooseMinute(int minute) { m_time = QTime(m_time.hour(), minute); }
    QDate selectedDate() const { return m_date; }
    QTime selectedTime() const { return m_time; }

    // The appointments of a date, read in the background: each read has a number, and a read's
    // result is dropped once a later read was applied, so a slow answer for one date never
    // replaces the appointments of a date chosen after it.
    int startDayLoad() { return ++m_lastLoad; }
    // The date becomes the selected one with its appointments. Returns whether they were applied.
    bool finishDayLoad(int load, const QDate& date, QList<AppointmentModel> appointments);
    const QList<AppointmentModel>& dayAppointments() const { return m_day; }

    // --- Member ---
    // Only for a single service outside pack mode.
    bool memberFieldShown() const { return !packMode() && m_selected.size() == 1; }
    // The active members who perform the first selected service, in team order.
    QList<TeamMemberModel> memberChoices() const;
    void chooseMember(const std::optional<QString>& memberId) { m_member = memberId; }
    const std::optional<QString>& selectedMember() const { return m_member; }

    // --- WhatsApp ---
    // A number edited away from the verified one must be checked again, even if typed back.
    void whatsappEdited(const QString& text);
    void setVerifiedNumber(const QString& number) { m_verified = number; }
    const std::optional<QString>& verifiedNumber() const { return m_verified; }

    // What a press of the button books, from the two fields' texts: the name trimmed (the text of
    // "common_client" when empty) and the number trimmed (none when empty).
    booking::BookingOrder order(const QString& nameText, const QString& whatsappText) const;

private:
    // The working-hours entry of the date's weekday; nullptr when there is none.
    const firestore::Value* dayEntry(const QDate& date) const;
    QString firstServiceName() const;

    SalonModel m_salon;
    QList<TeamMemberModel> m_team;
    QList<firestore::Map> m_bookable;
    QList<firestore::Map> m_packs;
    QStringList m_categories;

    QList<firestore::Map> m_selected;
    std::optional<int> m_pack;
    std::optional<QString> m_member;
    std::optional<QString> m_category;
    bool m_showAll = false;
    QDate m_date;
    QTime m_time{9, 0};
    QList<AppointmentModel> m_day;
    int m_lastLoad = 0;
    int m_appliedLoad = 0;
    std::optional<QString> m_verified;
};
