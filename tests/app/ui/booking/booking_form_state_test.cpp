// The booking form's logic without widgets: open days, the hour list, the marking of hours,
// the choice of services and packs, the member field and the day's reads.

#include "app/ui/booking/booking_form_state.h"
#include "booking_fixtures.h"
#include "support/device_zone.h"

#include <gtest/gtest.h>

using namespace booking_testing;

namespace {

// The tests' default today. The key "vendredi" and the date text "2026-03-06" used below both
// stand for this day, so changing it means changing them too.
const QDate kFriday(2026, 3, 6);

// Today is passed in, so no result depends on the day the tests are run.
BookingFormState form(const SalonModel& s, QList<TeamMemberModel> team = {}, QList<Map> packs = {},
                      QDate today = kFriday) {
    return BookingFormState(s, std::move(team), std::move(packs), today);
}

// The day is looked up by its French weekday name, then checked against the closed dates. A map
// entry must say isOpen true, while an entry that is present but neither a map nor null counts as
// open.
TEST(BookingFormStateTest, ADayIsOpenOnlyWithAnOpenEntryForItsWeekdayAndNotClosed) {
    struct Case {
        const char* what;
        std::optional<Value> friday;  // none: no entry
        QStringList closed;
        bool open;
    };
    const Case cases[] = {
        {"open entry", hours("10:00", "19:00"), {}, true},
        {"isOpen false", Value(Map{{"isOpen", false}}), {}, false},
        {"isOpen absent", Value(Map{{"open", "10:00"}}), {}, false},
        {"isOpen null", Value(Map{{"isOpen", Value()}}), {}, false},
        {"an entry that is not a map", Value("ouvert"), {}, true},
        {"no entry", std::nullopt, {}, false},
        {"a null entry", Value(), {}, false},
        {"open but a closed date", hours("10:00", "19:00"), {"2026-03-06"}, false},
        {"another closed date", hours("10:00", "19:00"), {"2026-03-07"}, true},
    };
    for (const Case& c : cases) {
        // Saturday is open in every case, so a lookup that picked the wrong weekday would turn the
        // "no entry" case into an open day.
        Map week{{"samedi", hours("10:00", "19:00")}};
        // A case holding Value() does write the key, with a null, which is a different input from
        // leaving the key out.
        if (c.friday) week["vendredi"] = *c.friday;
        EXPECT_EQ(form(salon({service("Coupe")}, week, c.closed)).isDayOpen(kFriday), c.open) << c.what;
    }
}

// From Friday 27 March the first Monday is three days on, 30 March. With that one closed the next
// is ten days on, 6 April, still inside the fourteen days. The zone matters because 29 March has
// only 23 hours in Paris, so counting in hours instead of calendar days could miss a date.
TEST(BookingFormStateTest, ThePickerStartsOnTheFirstOpenCalendarDayWithinTwoWeeks) {
    // Only Mondays open; from Friday 27 March, the night the clocks go forward in Paris.
    testing_support::ScopedDeviceZone paris("Europe/Paris");
    const Map mondays{{"lundi", hours("09:00", "18:00")}};
    EXPECT_EQ(form(salon({service("Coupe")}, mondays), {}, {}, QDate(2026, 3, 27)).pickerStart(), QDate(2026, 3, 30));
    // The salon's closed date pushes it a week on.
    EXPECT_EQ(form(salon({service("Coupe")}, mondays, {"2026-03-30"}), {}, {}, QDate(2026, 3, 27)).pickerStart(),
              QDate(2026, 4, 6));
    // No open day at all: fourteen days on, not tested.
    EXPECT_EQ(form(salon({service("Coupe")}), {}, {}, QDate(2026, 3, 27)).pickerStart(), QDate(2026, 4, 10));
}

// Both ends are included and minutes are dropped, so 10:00 to 19:30 gives 10 up to 19. The
// fallback depends on what is wrong: an entry that is missing or not a map gives 8 to 20, an
// absent open or close inside a map gives 9 or 18, and an unreadable one gives 8 or 20 for its own
// side only.
TEST(BookingFormStateTest, TheHourListRunsFromTheOpeningToTheClosingHour) {
    struct Case {
        const char* what;
        std::optional<Value> friday;
        int first;
        int last;  // last < first: an empty list
    };
    const Case cases[] = {
        {"no entry", std::nullopt, 8, 20},
        {"an entry that is not a map", Value("ouvert"), 8, 20},
        {"10:00 to 19:30: only the hour counts", hours("10:00", "19:30"), 10, 19},
        {"open and close absent", Value(Map{{"isOpen", true}}), 9, 18},
        {"an opening at 09:30", hours("09:30", "18:00"), 9, 18},
        {"an opening that is not a number", hours("9h30", "18:00"), 8, 18},
        {"a closing that is not a number", hours("10:00", "ab:cd"), 10, 20},
        {"an opening that is not a text", Value(Map{{"isOpen", true}, {"open", int64_t(9)}}), 8, 18},
        {"closing before opening", hours("19:00", "10:00"), 19, 10},
        {"a closing at 24:00 is no hour of the day", hours("00:00", "24:00"), 0, 20},
    };
    for (const Case& c : cases) {
        Map week;
        if (c.friday) week["vendredi"] = *c.friday;
        QList<int> expected;
        // When last is below first, as in 19 to 10, the loop adds nothing and the expected list is
        // empty.
        for (int h = c.first; h <= c.last; ++h) expected << h;
        EXPECT_EQ(form(salon({service("Coupe")}, week)).hours(), expected) << c.what;
    }
}

// A new form starts at 9:00, before this salon's first hour of 10. The correction changes the hour
// alone, so 9:25 becomes 10:25, and returns true only when it moved something; a second call finds
// 10 in the list and returns false.
TEST(BookingFormStateTest, TheSelectedHourMovesToTheFirstOfferedOneKeepingTheMinutes) {
    BookingFormState f = form(salon({service("Coupe")}, {{"vendredi", hours("10:00", "19:30")}}));
    EXPECT_EQ(f.selectedTime(), QTime(9, 0));
    f.chooseMinute(25);
    EXPECT_TRUE(f.correctHour());
    EXPECT_EQ(f.selectedTime(), QTime(10, 25));
    EXPECT_FALSE(f.correctHour());

    // An empty list leaves the time as it was.
    BookingFormState closedEarly = form(salon({service("Coupe")}, {{"vendredi", hours("19:00", "10:00")}}));
    // Opening at 19 and closing at 10 leaves no hour to move to, so the call reports no change.
    EXPECT_FALSE(closedEarly.correctHour());
    EXPECT_EQ(closedEarly.selectedTime(), QTime(9, 0));
}

// One qualified member busy from 10:00 to 11:00 on the Friday, unless a case says otherwise.
class HourAvailabilityTest : public ::testing::Test {
protected:
    // An empty day list stands for the default busy hour, so a test cannot ask for a day without
    // appointments through this helper. The single pack sits at index 0 for the tests that tap it.
    BookingFormState make(int minutes, QList<TeamMemberModel> team, QStringList closed = {},
                          QList<AppointmentModel> day = {}) {
        BookingFormState f = form(salon({service("Coupe", "", minutes)}, {}, closed), std::move(team),
                                  {pack("Pack", {"Coupe"}, 100)});
        // The token from startDayLoad goes straight back to finishDayLoad; as no later read was
        // started, the appointments are accepted.
        f.finishDayLoad(f.startDayLoad(), kFriday, day.isEmpty() ? busyTenToEleven() : day);
        // The duration that is compared with the appointments comes from the selected service, so
        // one has to be chosen before any hour is marked.
        f.toggleService(f.bookable().front());
        return f;
    }
    static QList<AppointmentModel> busyTenToEleven() { return {appointment("m1", wallClock(2026, 3, 6, 10), 60)}; }
    // Answers come in the order of the hours asked for, so a whole row can be compared at once.
    static QList<bool> marks(const BookingFormState& f, const QList<int>& hours) {
        QList<bool> out;
        for (int h : hours) out << f.isHourAvailable(h);
        return out;
    }
};

// Each hour stands for two starts, on the hour and at half past, and one free start is enough. For
// 60 minutes at 9, the start at 9:30 runs into the appointment until 10:30, but 9:00 ends exactly
// at 10:00 and keeps the hour available.
TEST_F(HourAvailabilityTest, AnHourIsTakenWhenBothItsSlotsOverlapButTouchingIsNoOverlap) {
    const QList<TeamMemberModel> nadia{member("m1", "Nadia", {"Coupe"})};
    // 60 minutes: 9:00 and 11:00 only touch the appointment; 10:00 and 10:30 overlap it.
    EXPECT_EQ(marks(make(60, nadia), {9, 10, 11}), (QList<bool>{true, false, true}));
    // 20 minutes: 10:00-10:20 and 10:30-10:50 both overlap.
    EXPECT_EQ(marks(make(20, nadia), {9, 10, 11}), (QList<bool>{true, false, true}));
    // 90 minutes at 9: 9:00-10:30 overlaps, but 9:30 does too; 8:30 would not be offered.
    EXPECT_EQ(marks(make(90, nadia), {8, 9}), (QList<bool>{true, false}));
}

// An hour is available when at least one qualified member is free. Qualified means active, not
// unavailable on that date, and either listing the service or having an empty list.
TEST_F(HourAvailabilityTest, WhoCountsAsQualified) {
    struct Case {
        const char* what;
        QList<TeamMemberModel> team;
        bool tenAvailable;
        bool nineAvailable;
    };
    // Nadia, m1, is the busy one, so at 10 the answer rests on whether Sara counts. At 9 nobody
    // has an appointment, so a false there can only mean that no member qualifies.
    const Case cases[] = {
        {"a second qualified member is free", {member("m1", "Nadia", {"Coupe"}), member("m2", "Sara", {"Coupe"})}, true, true},
        {"a member with no list performs every service", {member("m1", "Nadia", {"Coupe"}), member("m2", "Sara")}, true, true},
        {"only members with no list", {member("m1", "Nadia"), member("m2", "Sara")}, true, true},
        {"a member who does not perform it", {member("m1", "Nadia", {"Coupe"}), member("m2", "Sara", {"Brushing"})}, false, true},
        {"an inactive member", {member("m1", "Nadia", {"Coupe"}), member("m2", "Sara", {"Coupe"}, {}, false)}, false, true},
        {"a member unavailable that day", {member("m1", "Nadia", {"Coupe"}), member("m2", "Sara", {"Coupe"}, {"2026-03-06"})}, false, true},
        {"nobody qualified", {member("m2", "Sara", {"Brushing"})}, false, false},
        {"nobody at all", {}, false, false},
    };
    for (const Case& c : cases) {
        const BookingFormState f = make(60, c.team);
        EXPECT_EQ(f.isHourAvailable(10), c.tenAvailable) << c.what;
        EXPECT_EQ(f.isHourAvailable(9), c.nineAvailable) << c.what;
    }
}

// These conditions settle the answer before members and appointments are looked at. The closed
// date comes first: it blocks hours 9 and 11, which are free otherwise, and it blocks them in pack
// mode too.
TEST_F(HourAvailabilityTest, ClosedDatesPackModeAndNoServiceDecideAlone) {
    const QList<TeamMemberModel> nadia{member("m1", "Nadia", {"Coupe"})};
    EXPECT_EQ(marks(make(60, nadia, {"2026-03-06"}), {9, 11}), (QList<bool>{false, false}));

    BookingFormState packed = make(60, nadia);
    // Tapping the pack drops the service chosen by make, and hour 10 becomes available although
    // Nadia is busy then.
    packed.tapPack(0);
    EXPECT_TRUE(packed.isHourAvailable(10));
    packed.tapPack(0);  // no pack, no service
    EXPECT_TRUE(packed.isHourAvailable(10));

    BookingFormState closedPack = make(60, nadia, {"2026-03-06"});
    closedPack.tapPack(0);
    EXPECT_FALSE(closedPack.isHourAvailable(9));
}

// Coupe is selected first and only Nadia performs it, so her appointment takes hour 10. Sara is
// free then, but she performs only Brushing, the second choice.
TEST_F(HourAvailabilityTest, OnlyTheFirstSelectedServiceCounts) {
    BookingFormState f = form(salon({service("Coupe", "", 60), service("Brushing", "", 30)}),
                              {member("m1", "Nadia", {"Coupe"}), member("m2", "Sara", {"Brushing"})});
    f.finishDayLoad(f.startDayLoad(), kFriday, busyTenToEleven());
    f.toggleService(f.bookable().at(0));
    f.toggleService(f.bookable().at(1));
    EXPECT_FALSE(f.isHourAvailable(10)) << "Sara's freedom for the second service does not count";
}

// The stored 10:00 UTC is read as the digits 10:00 and not converted to device time. A conversion
// would move it to 11:00 in Paris or 19:00 in Tokyo, and hour 10 would wrongly look free.
TEST_F(HourAvailabilityTest, AStoredTimeMarksTheSameHourInAnyDeviceZone) {
    for (const char* zone : {"UTC", "Europe/Paris", "America/Los_Angeles", "Asia/Tokyo"}) {
        // Declared ahead of the form so that the zone holds while the form is built and while its
        // hours are marked.
        testing_support::ScopedDeviceZone device(zone);
        const BookingFormState f = make(60, {member("m1", "Nadia", {"Coupe"})});
        EXPECT_EQ(marks(f, {9, 10, 11}), (QList<bool>{true, false, true})) << zone;
    }
}

// A sixth name is refused and the selection stays as it was; the caller learns of it from the
// returned Toggle value.
TEST(BookingFormStateTest, ToggleServiceSelectsUpToFiveDistinctNames) {
    QList<Map> services;
    for (const char* name : {"A", "B", "C", "D", "E", "F"}) services << service(name);
    BookingFormState f = form(salon(services));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(f.toggleService(services[i]), BookingFormState::Toggle::selected);
    EXPECT_EQ(f.toggleService(services[5]), BookingFormState::Toggle::refused);
    EXPECT_EQ(f.selectedServices().size(), 5);
    EXPECT_FALSE(f.isSelected(services[5]));
    // Letting C go frees one of the five places. F then joins at the end and does not take C's
    // position, which gives A, B, D, E, F.
    EXPECT_EQ(f.toggleService(services[2]), BookingFormState::Toggle::deselected);
    EXPECT_EQ(f.toggleService(services[5]), BookingFormState::Toggle::selected);
    QStringList order;
    for (const Map& s : f.selectedServices()) order << s.at("name").toString();
    EXPECT_EQ(order, (QStringList{"A", "B", "D", "E", "F"}));
}

// Selection compares names alone, not price or duration. Tapping the 120 Coupe therefore lets go
// of the 80 one, and does not add a second entry.
TEST(BookingFormStateTest, ServicesOfOneNameAreOneChoiceAndATitleNamesAServiceWithoutName) {
    const Map cheap = service("Coupe", "", 30, 80);
    const Map dear = service("Coupe", "", 45, 120);
    const Map titled{{"title", "Brushing"}, {"duration", int64_t(30)}};
    BookingFormState f = form(salon({cheap, dear, titled}));
    f.toggleService(cheap);
    EXPECT_TRUE(f.isSelected(dear));
    EXPECT_EQ(f.toggleService(dear), BookingFormState::Toggle::deselected);
    EXPECT_TRUE(f.selectedServices().isEmpty());
    f.toggleService(titled);
    // The title is compared as if it were the name, so a map that holds only the name "Brushing"
    // matches the titled service.
    EXPECT_TRUE(f.isSelected(Map{{"name", "Brushing"}}));
}

// The form holds either services or one pack. Choosing from one side empties the other, and the
// member goes as well, since a member picked for the old choice may not suit the new one.
TEST(BookingFormStateTest, APackAndServicesExcludeEachOtherAndEitherChangeClearsTheMember) {
    const QList<Map> services{service("Coupe"), service("Brushing")};
    BookingFormState f = form(salon(services), {member("m1", "Nadia")}, {pack("Mariée", {"Coupe"}, 300), pack("Détente", {}, 200)});
    f.toggleService(services[0]);
    // A member is set before the tap so that the clearing can be seen; without this the later
    // check for no member would pass trivially.
    f.chooseMember(QStringLiteral("m1"));
    f.tapPack(1);
    EXPECT_TRUE(f.packMode());
    EXPECT_EQ(f.selectedPack(), 1);
    EXPECT_TRUE(f.selectedServices().isEmpty());
    EXPECT_EQ(f.selectedMember(), std::nullopt);

    // Tapping a different pack switches to it in one step, while tapping the selected one again
    // lets it go.
    f.tapPack(0);
    EXPECT_EQ(f.selectedPack(), 0);
    f.toggleService(services[1]);
    EXPECT_FALSE(f.packMode());
    EXPECT_EQ(f.selectedPack(), std::nullopt);

    f.chooseMember(QStringLiteral("m1"));
    // Adding a second service is a change of choice too, so the member is cleared even though no
    // pack is involved.
    f.toggleService(services[0]);
    EXPECT_EQ(f.selectedMember(), std::nullopt);
    f.tapPack(0);
    // The first tap removed both services and this one removes the pack, so nothing is left to
    // book and the form cannot be submitted.
    f.tapPack(0);  // the selected pack is let go
    EXPECT_FALSE(f.packMode());
    EXPECT_FALSE(f.canSubmit());
}

// Of the eight services, one carries visibleTo and is left out, which leaves seven. The shown list
// is cut to four until showAll is flipped, and "Sans", which has no category, adds none to the
// category list.
TEST(BookingFormStateTest, CategoriesFilterTheServicesAndHideThePacks) {
    QList<Map> services{service("Coupe", "Coiffure"), service("Vernis", "Ongles"), service("Sans", "")};
    for (const char* name : {"Pose gel", "Nail art", "Pédicure", "Manucure"}) services << service(name, "Ongles");
    // The key is present with an empty array, which shows that its presence decides and not what
    // it holds.
    services << service("Réservée", "Ongles", 30, 100, {{"visibleTo", Array{}}});
    BookingFormState f = form(salon(services), {}, {pack("Pack", {"Coupe"}, 100)});
    EXPECT_EQ(f.categories(), (QStringList{"Coiffure", "Ongles"}));
    EXPECT_EQ(f.bookable().size(), 7) << "a service with visibleTo, even empty, is never offered";
    EXPECT_TRUE(f.packsShown());
    EXPECT_EQ(f.shownServices().size(), 4);

    f.chooseCategory(QStringLiteral("Ongles"));
    EXPECT_FALSE(f.packsShown());
    // Vernis and the four added in the loop make five; the one with visibleTo shares the category
    // but is still left out.
    EXPECT_EQ(f.serviceList().size(), 5);
    EXPECT_EQ(f.shownServices().size(), 4);
    f.flipShowAll();
    EXPECT_EQ(f.shownServices().size(), 5);
    // Choosing another category folds the list again, so an expanded list does not carry over.
    f.chooseCategory(QStringLiteral("Coiffure"));
    EXPECT_FALSE(f.showAll());

    f.chooseCategory(std::nullopt);
    EXPECT_TRUE(f.packsShown());
    // Packs need both no category and no selected service, so a choice hides them even with the
    // filter off.
    f.toggleService(services[0]);
    EXPECT_FALSE(f.packsShown()) << "packs stay hidden while a service is chosen";
}

// The field appears for exactly one selected service: it is hidden with none, shown with Coupe,
// and hidden again once Brushing is added.
TEST(BookingFormStateTest, TheMemberFieldOffersActiveMembersWhoPerformTheService) {
    // Chama drops out because she lists only Brushing, and Ella because she is inactive. Dina
    // stays although she is unavailable on the form's selected Friday.
    const QList<TeamMemberModel> team{member("m1", "Amal", {"Coupe"}), member("m2", "Bouchra"),
                                      member("m3", "Chama", {"Brushing"}), member("m4", "Dina", {"Coupe"}, {"2026-03-06"}),
                                      member("m5", "Ella", {"Coupe"}, {}, false)};
    BookingFormState f = form(salon({service("Coupe"), service("Brushing")}), team);
    EXPECT_FALSE(f.memberFieldShown());
    f.toggleService(f.bookable().front());
    EXPECT_TRUE(f.memberFieldShown());
    QStringList names;
    for (const TeamMemberModel& m : f.memberChoices()) names << m.name();
    // Unavailability does not count here; an empty list means every service.
    EXPECT_EQ(names, (QStringList{"Amal", "Bouchra", "Dina"}));
    f.toggleService(f.bookable().at(1));
    EXPECT_FALSE(f.memberFieldShown()) << "several services are assigned by priority";
}

// Every startDayLoad hands out a new token and makes the earlier ones stale. Only the latest may
// deliver, whatever the order of arrival; a stale finish returns false and leaves the date and the
// appointments alone.
TEST(BookingFormStateTest, AnAppointmentsReadNeverReplacesThoseOfADateChosenAfterIt) {
    BookingFormState f = form(salon({service("Coupe")}));
    const int opening = f.startDayLoad();
    const int monday = f.startDayLoad();
    const int tuesday = f.startDayLoad();
    // The read started last arrives first here, so the two older ones come in afterwards and would
    // overwrite Tuesday if tokens were ignored.
    EXPECT_TRUE(f.finishDayLoad(tuesday, QDate(2026, 3, 10), {appointment("m1", wallClock(2026, 3, 10, 10), 30, "t")}));
    EXPECT_FALSE(f.finishDayLoad(monday, QDate(2026, 3, 9), {}));
    EXPECT_FALSE(f.finishDayLoad(opening, kFriday, {}));
    EXPECT_EQ(f.selectedDate(), QDate(2026, 3, 10));
    // Stops the test on a wrong count, because front() on an empty list is not valid.
    ASSERT_EQ(f.dayAppointments().size(), 1);
    EXPECT_EQ(f.dayAppointments().front().id(), "t");

    // The opening read applies when nothing came after it.
    BookingFormState g = form(salon({service("Coupe")}));
    EXPECT_TRUE(g.finishDayLoad(g.startDayLoad(), kFriday, {appointment("m1", wallClock(2026, 3, 6, 10), 30)}));
    EXPECT_EQ(g.dayAppointments().size(), 1);
}

// The edited text is trimmed before it is compared, so surrounding spaces keep the verification.
// One missing digit drops it for good: the old number is not remembered, and typing it back
// restores nothing.
TEST(BookingFormStateTest, TheVerifiedNumberIsLostOnceTheFieldDiffers) {
    BookingFormState f = form(salon({service("Coupe")}));
    f.setVerifiedNumber(QStringLiteral("+212612345678"));
    f.whatsappEdited(QStringLiteral(" +212612345678 "));
    EXPECT_EQ(f.verifiedNumber(), QStringLiteral("+212612345678"));
    f.whatsappEdited(QStringLiteral("+21261234567"));
    EXPECT_EQ(f.verifiedNumber(), std::nullopt);
    f.whatsappEdited(QStringLiteral("+212612345678"));
    EXPECT_EQ(f.verifiedNumber(), std::nullopt) << "typed back, it is checked again";
}

// In Tokyo, nine hours ahead of UTC, the chosen 14:35 must stay 14:35 with a UTC spec; treating it
// as local time would give 05:35.
TEST(BookingFormStateTest, TheOrderTakesTheTrimmedFieldsAndTheWallClockStart) {
    testing_support::ScopedDeviceZone device("Asia/Tokyo");
    BookingFormState f = form(salon({service("Coupe")}), {member("m1", "Nadia")});
    f.toggleService(f.bookable().front());
    // The member is chosen after the service, since toggling a service clears the member.
    f.chooseMember(QStringLiteral("m1"));
    f.chooseHour(14);
    f.chooseMinute(35);
    // Fields of spaces only count as empty after trimming: the name falls back to "Client" and the
    // phone is left unset, not stored as an empty text.
    const booking::BookingOrder blank = f.order(QStringLiteral("   "), QStringLiteral("  "));
    EXPECT_EQ(blank.clientName, "Client");
    EXPECT_EQ(blank.phone, std::nullopt);
    EXPECT_EQ(blank.start, wallClock(2026, 3, 6, 14, 35));
    EXPECT_EQ(blank.start.timeSpec(), Qt::UTC);
    EXPECT_EQ(blank.memberId, QStringLiteral("m1"));
    const booking::BookingOrder typed = f.order(QStringLiteral(" Sara B "), QStringLiteral(" +212612345678 "));
    EXPECT_EQ(typed.clientName, "Sara B");
    EXPECT_EQ(typed.phone, QStringLiteral("+212612345678"));
}

}  // namespace
