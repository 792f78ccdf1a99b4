/*
 * Checks how team members are added, updated and removed, above all what a removal does to the
 * salon's services. A removal reads the member for its name, drops that name and the member's id
 * from the service lists, and commits the deletion together with the changed services. The
 * fixture's helpers build service maps, seed salon s1 and read its services back, while the
 * recording backend shows which documents were written and in how many commits. One test changes
 * the salon in the middle of the transaction through a read hook.
 */
#include "app/core/services/database_service.h"

#include "app/core/services/database_test_support.h"
#include "recording_database.h"

using firestore::Array;
using firestore::Map;
using firestore::Value;
using namespace testing_support;

namespace {

class TeamChangesTest : public RecordingFixture {
protected:
    // The two lists are always present here, even when empty. Tests that need a service without
    // them, or with a malformed one, write the map out by hand.
    Map service(const char* name, Array assigned, Array priority) {
        return {{"name", name}, {"price", 100}, {"assignedMembers", std::move(assigned)},
                {"memberPriority", std::move(priority)}};
    }
    void putSalon(Array services) { put("salons/s1", {{"name", "Salon"}, {"services", std::move(services)}}); }
    Array services() { return field("salons/s1", "services").toArray(); }

    DatabaseService m_service;
};

TEST_F(TeamChangesTest, AddingAMemberStoresItsMapAndReturnsItWithTheNewIdWithoutSlotsOrPhoto) {
    TeamMemberModel::Fields fields;
    fields.salonId = "s1";
    fields.name = "Sara";
    fields.role = "gerant";
    fields.pinHash = "abc";
    fields.createdAt = QDateTime(QDate(2026, 1, 2), QTime(9, 0), Qt::UTC);
    fields.unavailableDates = {"2026-02-01"};
    fields.unavailableSlots = {{"2026-02-02", {"10:00"}}};
    fields.assignedServiceNames = {"Coupe"};
    fields.photoUrl = "https://img.example/sara.jpg";
    const TeamMemberModel member(fields);

    const TeamMemberModel added = runTask(m_service.addTeamMember(member));

    ASSERT_FALSE(added.id().isEmpty());
    // The stored document is the given member's own map; the new id appears only in the path and
    // in the returned model.
    EXPECT_EQ(get("salons/s1/teamMembers/" + added.id()), member.toMap());
    TeamMemberModel::Fields expected = fields;
    expected.id = added.id();
    // The returned member differs from the given one in three ways: it has the new id, no
    // unavailable slots and no photo. Every other field must come back unchanged.
    expected.unavailableSlots.clear();
    expected.photoUrl.reset();
    EXPECT_EQ(added, TeamMemberModel(expected));
}

TEST_F(TeamChangesTest, UpdatingAMemberWritesOnlyTheGivenKeysAndNeedsTheMember) {
    put("salons/s1/teamMembers/m1", {{"name", "Sara"}, {"assignedServiceNames", Array{"Coupe"}}});
    // A list is replaced as a whole, not merged: "Brushing" takes the place of "Coupe".
    runTask(m_service.updateTeamMember("s1", "m1", {{"assignedServiceNames", Array{"Brushing"}}}));
    EXPECT_EQ(get("salons/s1/teamMembers/m1"), (Map{{"name", "Sara"}, {"assignedServiceNames", Array{"Brushing"}}}));
    EXPECT_THROW(runTask(m_service.updateTeamMember("s1", "nobody", {{"name", "x"}})), async::CloudError);
}

TEST_F(TeamChangesTest, RemovingAMemberCleansItsTrimmedNameAndItsIdFromEveryService) {
    put("salons/s1/teamMembers/m1", {{"name", "  Sara "}});
    // The stored name "  Sara " is trimmed to "Sara" before matching. In "Coupe" both "Sara"
    // entries go, and the priorities lose "m1" as well as "Sara", leaving "Lina". "Couleur" has
    // neither list and must not gain empty ones.
    putSalon({service("Coupe", {"Sara", "Lina", "Sara"}, {"Lina", "m1", "Sara"}),
              service("Brushing", {"Lina"}, {"m1"}),
              service("Soin", {" Sara "}, {"Lina"}),
              Map{{"name", "Couleur"}, {"price", 200}}});

    runTask(m_service.deleteTeamMember("s1", "m1"));

    EXPECT_FALSE(exists("salons/s1/teamMembers/m1"));
    EXPECT_EQ(services(), (Array{service("Coupe", {"Lina"}, {"Lina"}),
                                 service("Brushing", {"Lina"}, {}),
                                 // Only exact names go: an untrimmed entry is another name.
                                 service("Soin", {" Sara "}, {"Lina"}),
                                 Map{{"name", "Couleur"}, {"price", 200}}}));
    // The member's deletion and the services, together.
    ASSERT_EQ(m_backend->commits.size(), 1u);
    // The deletion comes first in the commit and the salon second, which is why `back()` below is
    // the salon's write. With `services` as its single key, the update cannot overwrite other
    // salon fields.
    EXPECT_EQ(m_backend->writtenPaths(), (QStringList{"salons/s1/teamMembers/m1", "salons/s1"}));
    EXPECT_EQ(m_backend->commits.front().back().data.size(), 1u) << "only `services` of the salon";
}

TEST_F(TeamChangesTest, AMemberWithoutNameLeavesAssignmentsAndStillLeavesThePriorities) {
    // This name trims to nothing. Empty entries in the lists must not be taken for this member, so
    // only the id "m1" is removed.
    put("salons/s1/teamMembers/m1", {{"name", "  "}});
    putSalon({service("Coupe", {"", "Lina"}, {"", "m1", "Lina"})});

    runTask(m_service.deleteTeamMember("s1", "m1"));

    EXPECT_EQ(services(), (Array{service("Coupe", {"", "Lina"}, {"", "Lina"})}));
}

TEST_F(TeamChangesTest, RemovingAMemberNoServiceNamesLeavesTheSalonUnwritten) {
    putSalon({service("Coupe", {"Lina"}, {"Lina", "m2"}), Map{{"name", "Soin"}}});
    // s1 has services naming other members only; s2 has no salon document at all.
    for (const QString salonId : {"s1", "s2"}) {
        const QString member = "salons/" + salonId + "/teamMembers/m1";
        put(member, {{"name", "Sara"}});

        runTask(m_service.deleteTeamMember(salonId, "m1"));

        EXPECT_FALSE(exists(member));
        // With nothing to clean, or no salon to clean, the member's deletion is the only write.
        EXPECT_EQ(m_backend->writtenPaths(), QStringList{member});
    }
}

TEST_F(TeamChangesTest, RemovingAMissingMemberWritesNothing) {
    // The service still mentions the member, but without a member document there is nothing to
    // delete, and the lists stay as they are.
    putSalon({service("Coupe", {"Sara"}, {"m1"})});
    EXPECT_NO_THROW(runTask(m_service.deleteTeamMember("s1", "m1")));
    EXPECT_TRUE(m_backend->commits.empty());
}

TEST_F(TeamChangesTest, AMalformedServiceFailsTheRemovalAndKeepsTheMember) {
    const Array malformed[] = {
        {Value("Coupe")},                                                  // a service that is not a map
        {Map{{"name", "Coupe"}, {"assignedMembers", "Sara"}}},             // not a list
        {Map{{"name", "Coupe"}, {"memberPriority", Map{{"0", "m1"}}}}},    // not a list
    };
    for (const Array& services : malformed) {
        put("salons/s1/teamMembers/m1", {{"name", "Sara"}});
        putSalon(services);
        // The malformed list must be noticed before anything is committed. Otherwise the member
        // would be gone while services still named it.
        EXPECT_THROW(runTask(m_service.deleteTeamMember("s1", "m1")), async::CloudError);
        EXPECT_TRUE(exists("salons/s1/teamMembers/m1"));
        EXPECT_TRUE(m_backend->commits.empty());
    }
}

TEST_F(TeamChangesTest, AServiceChangedMeanwhileIsReadAgainBeforeItIsWrittenBack) {
    put("salons/s1/teamMembers/m1", {{"name", "Sara"}});
    putSalon({service("Coupe", {"Sara"}, {"Sara"})});
    // The services screen adds a service right after the transaction read the salon.
    m_backend->afterRead["salons/s1"] = [this] {
        const Array changed{service("Coupe", {"Sara"}, {"Sara"}), service("Soin", {"Sara", "Lina"}, {})};
        m_backend->inner().commit({{firestore::Write::Kind::Update, "salons/s1", {{"services", changed}}}});
    };

    runTask(m_service.deleteTeamMember("s1", "m1"));

    // "Soin" survives and has lost "Sara" too, which takes a second read. Writing back the first
    // copy would have erased the added service.
    EXPECT_EQ(services(), (Array{service("Coupe", {}, {}), service("Soin", {"Lina"}, {})}));
}

}  // namespace
