// The planner of chains: who takes each service of several services or of a pack, and when.

#include "app/ui/booking/booking_planner.h"
#include "booking_fixtures.h"

#include <gtest/gtest.h>

using namespace booking_testing;
using booking::PlannedEntry;

namespace {

const QDateTime kTen = wallClock(2026, 3, 6, 10);

// Reduces a plan to one name per entry, with a dash for an unassigned one, so that a comparison
// checks the length and the order of the plan too.
QStringList memberNames(const QList<PlannedEntry>& plan) {
    QStringList names;
    for (const PlannedEntry& e : plan) names << (e.member ? e.member->name() : QStringLiteral("-"));
    return names;
}

// Lina, Nadia and Sara in team order (by name), all performing "Coupe".
const QList<TeamMemberModel> kTeam{member("lina", "Lina", {"Coupe"}), member("nadia", "Nadia", {"Coupe"}),
                                   member("sara", "Sara", {"Coupe"})};

TEST(BookingPlannerTest, MembersAreTriedByTheirRankInThePriorityByName) {
    struct Case {
        const char* what;
        Array priority;  // empty: no memberPriority
        QStringList busy;
        QString chosen;
    };
    const Case cases[] = {
        {"the first named", texts({"Sara", "Lina"}), {}, "Sara"},
        {"the second named once the first is busy", texts({"Sara", "Lina"}), {"sara"}, "Lina"},
        {"then the unnamed ones", texts({"Sara", "Lina"}), {"sara", "lina"}, "Nadia"},
        {"no priority: team order", {}, {}, "Lina"},
        {"no priority, first busy", {}, {"lina"}, "Nadia"},
        {"a name of nobody ranks nobody", texts({"Zoé"}), {}, "Lina"},
        {"an id, as older data holds, counts as the member", texts({"sara"}), {}, "Sara"},
        {"everyone busy: unassigned", texts({"Sara"}), {"lina", "nadia", "sara"}, "-"},
    };
    for (const Case& c : cases) {
        Map coupe = service("Coupe", "", 60);
        // Without a priority the field is left out of the service altogether, not stored as an
        // empty list.
        if (!c.priority.empty()) coupe["memberPriority"] = c.priority;
        QList<AppointmentModel> existing;
        // Each busy member is taken from 9:30 to 10:30, which overlaps the planned 10:00 to 11:00
        // without sharing its start. A check that compared only start times would miss it.
        for (const QString& id : c.busy) existing << appointment(id, kTen.addSecs(-1800), 60, "busy-" + id);
        const QList<PlannedEntry> plan = booking::planChain(QList<Map>{coupe}, kTeam, existing, kTen);
        EXPECT_EQ(memberNames(plan), QStringList{c.chosen}) << c.what;
    }
}

TEST(BookingPlannerTest, ServicesFollowEachOtherAndOneMemberMayTakeThemBackToBack) {
    // Sara has no list of services and could take either one, but Nadia comes first in the team.
    // If an entry ending at 10:30 clashed with one starting at 10:30, the second service would go
    // to Sara.
    const QList<TeamMemberModel> team{member("nadia", "Nadia", {"Coupe", "Brushing"}), member("sara", "Sara")};
    const QList<PlannedEntry> plan =
        booking::planChain(QList<Map>{service("Coupe", "", 30), service("Brushing", "", 45)}, team, {}, kTen);
    ASSERT_EQ(plan.size(), 2);
    EXPECT_EQ(plan[0].start, kTen);
    EXPECT_EQ(plan[0].end, wallClock(2026, 3, 6, 10, 30));
    EXPECT_EQ(plan[1].start, wallClock(2026, 3, 6, 10, 30));
    EXPECT_EQ(plan[1].end, wallClock(2026, 3, 6, 11, 15));
    EXPECT_EQ(plan[1].durationMinutes, 45);
    EXPECT_EQ(memberNames(plan), (QStringList{"Nadia", "Nadia"})) << "touching entries do not overlap";
}

TEST(BookingPlannerTest, AServiceNobodyCanTakeIsLeftUnassignedAndTheChainGoesOn) {
    // Two performers of Massage are ruled out in different ways: Kenza is away on the very day
    // planned, and Omar is marked as not available.
    const QList<TeamMemberModel> team{member("nadia", "Nadia", {"Coupe"}), member("kenza", "Kenza", {"Massage"}, {"2026-03-06"}),
                                      member("off", "Omar", {"Massage"}, {}, false)};
    // Nadia is busy for the cut; nobody available does the massage; the nail care has nobody at all.
    const QList<AppointmentModel> existing{appointment("nadia", kTen, 30)};
    const QList<PlannedEntry> plan = booking::planChain(
        QList<Map>{service("Coupe"), service("Massage"), service("Manucure"), service("Coupe")}, team, existing, kTen);
    EXPECT_EQ(memberNames(plan), (QStringList{"-", "-", "-", "Nadia"}));
    // Unassigned services still take their time: three of 30 minutes put the fourth at 11:30, well
    // after Nadia's appointment ends at 10:30.
    EXPECT_EQ(plan[3].start, wallClock(2026, 3, 6, 11, 30));
    EXPECT_EQ(plan[0].memberId(), std::nullopt);
}

TEST(BookingPlannerTest, AMemberWithoutAListPerformsEveryService) {
    // Sara is the one who names Brushing, yet Yasmine gets it: team order decides between members
    // who can perform a service, not how narrow their list is.
    const QList<TeamMemberModel> team{member("all", "Yasmine"), member("sara", "Sara", {"Brushing"})};
    const QList<PlannedEntry> plan =
        booking::planChain(QList<Map>{service("Coupe"), service("Brushing")}, team, {}, kTen);
    EXPECT_EQ(memberNames(plan), (QStringList{"Yasmine", "Yasmine"}));
}

TEST(BookingPlannerTest, APackBooksItsServicesByNameAndAMissingOneForThirtyMinutesAtNoPrice) {
    const QList<Map> bookable{service("Brushing", "", 45, 120), Map{{"title", "Manucure"}, {"duration", int64_t(40)}}};
    const QList<Map> chain = booking::packChain(pack("Mariée", {"Maquillage", "Brushing", "Manucure"}, 550), bookable);
    ASSERT_EQ(chain.size(), 3);
    // A name that matches no bookable service becomes a made-up entry with these defaults, while a
    // match is passed on as the salon stores it, even when it has no price.
    EXPECT_EQ(chain[0], (Map{{"name", "Maquillage"}, {"duration", int64_t(30)}, {"price", int64_t(0)}}));
    EXPECT_EQ(chain[1], bookable[0]);
    EXPECT_EQ(chain[2], bookable[1]) << "found by its title";

    const QList<TeamMemberModel> team{member("imane", "Imane", {"Maquillage"}), member("salma", "Salma", {"Brushing"})};
    const QList<PlannedEntry> plan = booking::planChain(chain, team, {}, kTen);
    EXPECT_EQ(memberNames(plan), (QStringList{"Imane", "Salma", "-"}));
    // 10:00 plus 30 minutes for Maquillage and 45 for Brushing gives 11:15, and the 40 minutes of
    // Manucure end at 11:55. Neither member lists Manucure, so it has nobody.
    EXPECT_EQ(plan[2].start, wallClock(2026, 3, 6, 11, 15));
    EXPECT_EQ(plan[2].end, wallClock(2026, 3, 6, 11, 55));

    // A pack without a list of services yields an empty chain and does not throw.
    EXPECT_TRUE(booking::packChain(Map{{"name", "Vide"}}, bookable).isEmpty());
}

TEST(BookingPlannerTest, ALengthThatIsNoWholeNumberRefusesTheWholeChain) {
    // A floating-point 45.0 is refused like the text "45": the type counts, not just the value.
    for (const Value& length : {Value(45.0), Value("45")}) {
        const Map broken = service("Coupe", "", std::nullopt, 100, {{"duration", length}});
        try {
            // The valid service comes first, so the refusal shows that no partial plan is
            // returned. The catch, unlike EXPECT_THROW, also lets the error's code be checked.
            booking::planChain(QList<Map>{service("Brushing"), broken}, kTeam, {}, kTen);
            ADD_FAILURE() << "planned";
        } catch (const async::CloudError& e) {
            EXPECT_EQ(e.code(), "invalid-argument");
        }
    }
}

}  // namespace
