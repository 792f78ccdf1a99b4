// The planner of chains: who takes each service of several services or of a pack, and when.

#include "app/ui/booking/booking_planner.h"
#include "booking_fixtures.h"

#include <gtest/gtest.h>

using namespace booking_testing;
using booking::ChainService;
using booking::PlannedEntry;

namespace {

const QDateTime kTen = wallClock(2026, 3, 6, 10);

QList<ChainService> chainOf(const QList<Map>& services) { return booking::servicesChain(services); }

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
        {"ids are not names", texts({"sara"}), {}, "Lina"},
        {"everyone busy: unassigned", texts({"Sara"}), {"lina", "nadia", "sara"}, "-"},
    };
    for (const Case& c : cases) {
        Map coupe = service("Coupe", "", 60);
        if (!c.priority.empty()) coupe["memberPriority"] = c.priority;
        QList<AppointmentModel> existing;
        for (const QString& id : c.busy) existing << appointment(id, kTen.addSecs(-1800), 60, "busy-" + id);
        const QList<PlannedEntry> plan = booking::planChain(chainOf({coupe}), kTeam, existing, kTen);
        EXPECT_EQ(memberNames(plan), QStringList{c.chosen}) << c.what;
    }
}

TEST(BookingPlannerTest, ServicesFollowEachOtherAndOneMemberMayTakeThemBackToBack) {
    const QList<TeamMemberModel> team{member("nadia", "Nadia", {"Coupe", "Brushing"}), member("sara", "Sara")};
    const QList<PlannedEntry> plan =
        booking::planChain(chainOf({service("Coupe", "", 30), service("Brushing", "", 45)}), team, {}, kTen);
    ASSERT_EQ(plan.size(), 2);
    EXPECT_EQ(plan[0].start, kTen);
    EXPECT_EQ(plan[0].end, wallClock(2026, 3, 6, 10, 30));
    EXPECT_EQ(plan[1].start, wallClock(2026, 3, 6, 10, 30));
    EXPECT_EQ(plan[1].end, wallClock(2026, 3, 6, 11, 15));
    EXPECT_EQ(plan[1].durationMinutes, 45);
    EXPECT_EQ(memberNames(plan), (QStringList{"Nadia", "Nadia"})) << "touching entries do not overlap";
}

TEST(BookingPlannerTest, AServiceNobodyCanTakeIsLeftUnassignedAndTheChainGoesOn) {
    const QList<TeamMemberModel> team{member("nadia", "Nadia", {"Coupe"}), member("kenza", "Kenza", {"Massage"}, {"2026-03-06"}),
                                      member("off", "Omar", {"Massage"}, {}, false)};
    // Nadia is busy for the cut; nobody available does the massage; the nail care has nobody at all.
    const QList<AppointmentModel> existing{appointment("nadia", kTen, 30)};
    const QList<PlannedEntry> plan = booking::planChain(
        chainOf({service("Coupe"), service("Massage"), service("Manucure"), service("Coupe")}), team, existing, kTen);
    EXPECT_EQ(memberNames(plan), (QStringList{"-", "-", "-", "Nadia"}));
    EXPECT_EQ(plan[3].start, wallClock(2026, 3, 6, 11, 30));
    EXPECT_EQ(plan[0].memberId(), std::nullopt);
}

TEST(BookingPlannerTest, AMemberWithoutAListPerformsEveryService) {
    const QList<TeamMemberModel> team{member("all", "Yasmine"), member("sara", "Sara", {"Brushing"})};
    const QList<PlannedEntry> plan =
        booking::planChain(chainOf({service("Coupe"), service("Brushing")}), team, {}, kTen);
    EXPECT_EQ(memberNames(plan), (QStringList{"Yasmine", "Yasmine"}));
}

TEST(BookingPlannerTest, APackBooksItsServicesByNameAndAMissingOneForThirtyMinutesAtNoPrice) {
    const QList<Map> bookable{service("Brushing", "", 45, 120), Map{{"title", "Manucure"}, {"duration", int64_t(40)}}};
    const QList<ChainService> chain =
        booking::packChain(pack("Mariée", {"Maquillage", "Brushing", "Manucure"}, 550), bookable);
    ASSERT_EQ(chain.size(), 3);
    EXPECT_EQ(chain[0].name, "Maquillage");
    EXPECT_EQ(chain[0].service, (Map{{"name", "Maquillage"}, {"duration", int64_t(30)}, {"price", int64_t(0)}}));
    EXPECT_EQ(chain[1].service, bookable[0]);
    EXPECT_EQ(chain[2].service, bookable[1]) << "found by its title";

    const QList<TeamMemberModel> team{member("imane", "Imane", {"Maquillage"}), member("salma", "Salma", {"Brushing"})};
    const QList<PlannedEntry> plan = booking::planChain(chain, team, {}, kTen);
    EXPECT_EQ(memberNames(plan), (QStringList{"Imane", "Salma", "-"}));
    EXPECT_EQ(plan[2].start, wallClock(2026, 3, 6, 11, 15));
    EXPECT_EQ(plan[2].end, wallClock(2026, 3, 6, 11, 55));

    EXPECT_TRUE(booking::packChain(Map{{"name", "Vide"}}, bookable).isEmpty());
    EXPECT_EQ(booking::servicesChain({Map{{"price", 10.0}}}).front().name, "Service");
}

TEST(BookingPlannerTest, ABadServiceAnywhereRefusesTheWholeChain) {
    const Map bad = service("Coupe", "", std::nullopt, 100, {{"duration", 45.0}});
    const Map badPriority = service("Coupe", "", 30, 100, {{"memberPriority", Array{Value(int64_t(3))}}});
    for (const Map& broken : {bad, badPriority}) {
        try {
            booking::planChain(chainOf({service("Brushing"), broken}), kTeam, {}, kTen);
            ADD_FAILURE() << "planned";
        } catch (const async::CloudError& e) {
            EXPECT_EQ(e.code(), "invalid-argument");
        }
    }
}

}  // namespace
