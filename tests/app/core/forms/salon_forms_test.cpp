#include "app/core/forms/hours_form.h"
#include "app/core/forms/salon_profile_form.h"

#include "support/value_printer.h"

#include <gtest/gtest.h>

using firestore::Map;
using OpeningHours::DayHours;

namespace {

SalonModel salon(const QString& name, const QString& address, const QString& city) {
    SalonModel::Fields f;
    f.id = "s1";
    f.name = name;
    f.address = address;
    f.city = city;
    return SalonModel(f);
}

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
        EXPECT_EQ(form.name, "  Salon Nour ") << "prefilled exactly";
        form.name = c.name;
        form.address = c.address;
        form.city = c.city;
        EXPECT_EQ(form.changes(), c.expected) << c.what;
    }
}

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
    ASSERT_EQ(times.size(), 36);
    EXPECT_EQ(times.front(), "06:00");
    EXPECT_EQ(times.at(1), "06:30");
    EXPECT_EQ(times.back(), "23:30");
    EXPECT_EQ(OpeningHours::timeChoices("09:00"), times);
    const QStringList withUnlisted = OpeningHours::timeChoices("09:15");
    ASSERT_EQ(withUnlisted.size(), 37);
    EXPECT_EQ(withUnlisted.mid(6, 3), (QStringList{"09:00", "09:15", "09:30"}));
    EXPECT_EQ(OpeningHours::timeChoices("5h").size(), 37);
}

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
    form.setOpenTime(6, "18:00");
    form.setCloseTime(6, "09:00");  // a closing time before the opening time is taken as chosen
    form.setOpen(2, true);
    form.setOpen(2, false);  // switched back: unchanged
    EXPECT_EQ(form.changes(), (Map{{"workingHours.mardi.isOpen", true},
                                   {"workingHours.mardi.open", "08:00"},
                                   {"workingHours.mardi.close", "12:00"},
                                   {"workingHours.dimanche.isOpen", true},
                                   {"workingHours.dimanche.open", "18:00"},
                                   {"workingHours.dimanche.close", "09:00"}}));
}

}  // namespace
