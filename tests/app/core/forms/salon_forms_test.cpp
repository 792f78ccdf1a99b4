/*
 * Checks how edits to a salon's profile and weekly hours become a map holding just the changed
 * fields. Each form is built from a stored record, edited through its fields or setters, then
 * asked for changes(), which compares the result with that starting record. The hours form can
 * also name the first changed day whose times run backwards. The OpeningHours functions are tested
 * on their own: reading a day with defaults, listing the times on offer and turning a time into
 * minutes. Days are numbered from 0 for lundi to 6 for dimanche, while the stored maps use the
 * French names as keys.
 */
#include "app/core/forms/hours_form.h"
#include "app/core/forms/salon_profile_form.h"

#include "support/value_printer.h"

#include <gtest/gtest.h>

#include <functional>

using firestore::Map;
using OpeningHours::DayHours;

namespace {

// Sets the id and the three texts the form edits; whatever else the model holds keeps its default.
SalonModel salon(const QString& name, const QString& address, const QString& city) {
    SalonModel::Fields f;
    f.id = "s1";
    f.name = name;
    f.address = address;
    f.city = city;
    return SalonModel(f);
}

// A field counts as changed by its value, not by having been assigned: the first case assigns all
// three fields again and still yields an empty map. In the third case the city's three blanks trim
// to the stored empty text, so it stays out, while name and address are written as empty texts
// rather than left out.
TEST(SalonProfileFormTest, WritesOnlyTheChangedFieldsTrimmed) {
    struct Case {
        const char* what;
        QString name, address, city;
        Map expected;
    };
    const Case cases[] = {
        {"untouched, stored blanks included", "  Salon Nour ", "12 rue Atlas", "", {}},
        {"a changed name, trimmed", "  Nour & Co  ", "12 rue Atlas", "", {{"name", "Nour & Co"}}},
        {"all three emptied", "", "", "   ", {{"name", ""}, {"address", ""}}},
        {"a city typed", "  Salon Nour ", "12 rue Atlas", " Rabat", {{"city", "Rabat"}}},
    };
    for (const Case& c : cases) {
        SalonProfileForm form(salon("  Salon Nour ", "12 rue Atlas", ""));
        // The blanks around the stored name must survive loading, and the untouched case shows
        // that they alone do not cause a write.
        EXPECT_EQ(form.name, "  Salon Nour ") << "prefilled exactly";
        form.name = c.name;
        form.address = c.address;
        form.city = c.city;
        EXPECT_EQ(form.changes(), c.expected) << c.what;
    }
}

// Defaults apply field by field. Mercredi has a text for isOpen and a number for open, so these
// fall back to closed and 09:00, yet its valid 09:15 closing is kept. Jeudi is a text instead of a
// map, so the whole day takes the defaults, just as the absent dimanche does.
TEST(OpeningHoursTest, ReadsEachDayWithTheDefaultsForWhatIsMissingOrOdd) {
    const Map hours{{"lundi", Map{{"isOpen", true}, {"open", "10:00"}, {"close", "19:30"}}},
                    {"mardi", Map{{"isOpen", true}}},
                    {"mercredi", Map{{"isOpen", "yes"}, {"open", 9}, {"close", "09:15"}}},
                    {"jeudi", "closed"},
                    {"monday", Map{{"isOpen", true}}}};
    const std::pair<const char*, DayHours> expected[] = {
        {"lundi", {true, "10:00", "19:30"}},   {"mardi", {true, "09:00", "18:00"}},
        {"mercredi", {false, "09:00", "09:15"}}, {"jeudi", {}},
        {"dimanche", {}},
    };
    for (const auto& [day, hoursOfDay] : expected) EXPECT_EQ(OpeningHours::dayHours(hours, day), hoursOfDay) << day;
}

TEST(OpeningHoursTest, OffersEveryHalfHourAndAStoredTimeInItsPlace) {
    const QStringList& times = OpeningHours::offeredTimes();
    // Two times an hour for the 18 hours from 06:00 to 23:30 make 36.
    ASSERT_EQ(times.size(), 36);
    EXPECT_EQ(times.front(), "06:00");
    EXPECT_EQ(times.at(1), "06:30");
    EXPECT_EQ(times.back(), "23:30");
    EXPECT_EQ(OpeningHours::timeChoices("09:00"), times);
    const QStringList withUnlisted = OpeningHours::timeChoices("09:15");
    ASSERT_EQ(withUnlisted.size(), 37);
    // 09:00 sits at index (9 - 6) * 2 = 6, so the extra 09:15 must land at index 7, in time order
    // and not at the end.
    EXPECT_EQ(withUnlisted.mid(6, 3), (QStringList{"09:00", "09:15", "09:30"}));
    // A text that is no valid time is still added, so a stored oddity remains among the choices
    // instead of vanishing from them.
    EXPECT_EQ(OpeningHours::timeChoices("5h").size(), 37);
}

// Blanks around the text and a one-digit hour are accepted, as in 12 * 60 + 30 = 750. An hour
// above 23, a minute above 59, a missing colon, a third part, a sign or a three-digit hour gives
// no value rather than a clamped one.
TEST(OpeningHoursTest, TimesReadAsMinutesSinceMidnight) {
    const struct {
        const char* text;
        std::optional<int> minutes;
    } cases[] = {
        {"09:00", 540}, {"9:00", 540}, {" 12:30 ", 750}, {"00:00", 0}, {"23:59", 1439},
        {"24:00", std::nullopt}, {"12:60", std::nullopt}, {"9", std::nullopt}, {"9h30", std::nullopt},
        {"12:30:15", std::nullopt}, {"", std::nullopt}, {"-1:00", std::nullopt}, {"123:00", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(OpeningHours::minutesOf(c.text), c.minutes) << c.text;
}

// A changed day is written with all three of its fields, even where one alone differs: Tuesday's
// times go out with the flag. The dotted keys address single fields inside workingHours, so a
// Firestore update with them leaves other days and extra entries such as Monday's note alone.
TEST(HoursFormTest, StartsFromTheStoredWeekAndSavesOnlyTheChangedDaysWhole) {
    const Map stored{{"lundi", Map{{"isOpen", true}, {"open", "09:15"}, {"close", "18:00"}, {"note", "x"}}},
                     {"mardi", Map{{"isOpen", false}, {"open", "08:00"}, {"close", "12:00"}}}};
    HoursForm untouched(stored);
    EXPECT_EQ(untouched.day(0), (DayHours{true, "09:15", "18:00"}));
    EXPECT_EQ(untouched.day(6), DayHours{}) << "a day without entry is closed at 09:00 - 18:00";
    EXPECT_TRUE(untouched.changes().empty());

    HoursForm form(stored);
    form.setOpen(1, true);  // Tuesday opens with its stored times
    form.setOpen(6, true);  // Sunday, never stored
    form.setOpenTime(6, "10:00");
    form.setCloseTime(6, "13:30");
    form.setOpen(2, true);
    form.setOpen(2, false);  // switched back: unchanged
    EXPECT_EQ(form.changes(), (Map{{"workingHours.mardi.isOpen", true},
                                   {"workingHours.mardi.open", "08:00"},
                                   {"workingHours.mardi.close", "12:00"},
                                   {"workingHours.dimanche.isOpen", true},
                                   {"workingHours.dimanche.open", "10:00"},
                                   {"workingHours.dimanche.close", "13:30"}}));
}

// A day is refused when it differs from the stored one, is open, has two readable times and closes
// no later than it opens. If one of these does not hold, the day passes, so old faulty data does
// not block an edit elsewhere in the week.
TEST(HoursFormTest, RefusesAChangedOpenDayThatClosesAtOrBeforeItOpens) {
    // Monday is stored closing before it opens, Tuesday closed with such times, Wednesday with a
    // time of another form.
    const Map stored{{"lundi", Map{{"isOpen", true}, {"open", "20:00"}, {"close", "19:00"}}},
                     {"mardi", Map{{"isOpen", false}, {"open", "12:00"}, {"close", "12:00"}}},
                     {"mercredi", Map{{"isOpen", true}, {"open", "9h"}, {"close", "18:00"}}}};
    struct Case {
        const char* what;
        std::function<void(HoursForm&)> edit;
        // Index of the day expected back, or no value when the form may be saved.
        std::optional<int> refused;
    };
    const Case cases[] = {
        {"untouched, a faulty stored day included", [](HoursForm&) {}, std::nullopt},
        {"a closed day changed: the stored Monday is left alone",
         [](HoursForm& f) { f.setCloseTime(3, "17:00"); }, std::nullopt},
        {"Thursday opened closing before it opens",
         [](HoursForm& f) {
             // The setters take each value as it comes; the times are judged together afterwards,
             // here 1200 minutes against 1140.
             f.setOpen(3, true);
             f.setOpenTime(3, "20:00");
             f.setCloseTime(3, "19:00");
         },
         3},
        {"Friday opened and closed at the same time",
         [](HoursForm& f) {
             // Opening is left at its default 09:00, so closing at 09:00 gives an equal pair,
             // which is refused too.
             f.setOpen(4, true);
             f.setCloseTime(4, "09:00");
         },
         4},
        {"half hours count",
         [](HoursForm& f) {
             f.setOpen(5, true);
             f.setOpenTime(5, "09:30");
             f.setCloseTime(5, "09:00");
         },
         5},
        {"Monday edited, still closing before it opens", [](HoursForm& f) { f.setCloseTime(0, "19:30"); }, 0},
        {"Monday mended", [](HoursForm& f) { f.setCloseTime(0, "21:00"); }, std::nullopt},
        {"Tuesday opened with its equal stored times", [](HoursForm& f) { f.setOpen(1, true); }, 1},
        {"a day switched off keeps any times", [](HoursForm& f) { f.setOpen(0, false); }, std::nullopt},
        {"a time of another form cannot be compared", [](HoursForm& f) { f.setCloseTime(2, "08:00"); }, std::nullopt},
        {"the first faulty day is named",
         [](HoursForm& f) {
             // Sunday is made faulty before Monday, yet 0 is expected: the answer follows the
             // order of the week, not the order of the edits.
             f.setOpen(6, true);
             f.setOpenTime(6, "18:00");
             f.setCloseTime(6, "09:00");
             f.setCloseTime(0, "19:30");
         },
         0},
    };
    for (const Case& c : cases) {
        // A fresh form for each case keeps one edit from counting as a change in the next.
        HoursForm form(stored);
        c.edit(form);
        EXPECT_EQ(form.dayClosingBeforeOpening(), c.refused) << c.what;
    }
}

}  // namespace
