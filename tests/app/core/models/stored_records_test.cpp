// Records written through the document database and read back from its snapshots.
#include "app/core/models/appointment_model.h"
#include "app/core/models/promotion_model.h"
#include "app/core/models/salon_model.h"
#include "app/core/models/team_member_model.h"

#include "model_test_support.h"
#include "platform/firestore/firestore.h"
#include "support/run_task.h"

using firestore::Array;
using firestore::Map;
using namespace model_test;
using testing_support::runTask;

namespace {

// GoogleTest builds a new fixture for each test, so each one starts with an empty database of its
// own.
class StoredRecords : public testing::Test {
protected:
    std::unique_ptr<firestore::Firestore> db = firestore::Firestore::inMemory();

    // Returns what the database gives back, not the map that was passed in, so a value altered by
    // storing shows up in the caller's comparison. The write is run to its end before the read
    // starts.
    firestore::DocumentSnapshot store(const QString& path, const Map& data) {
        runTask(db->doc(path).set(data));
        return runTask(db->doc(path).get());
    }
};

TEST_F(StoredRecords, AppointmentSurvivesTheStoreToTheNanosecond) {
    // Built from timestamps instead of Fields, because a QDateTime could not carry 1 or
    // 999,999,999 nanoseconds into the model.
    const AppointmentModel written = AppointmentModel::fromFirestore(
        "a1", {{"dateTime", stamp(2025, 3, 7, 14, 30, 1)}, {"createdAt", stamp(2025, 3, 1, 9, 0, 999'999'999)},
               {"serviceName", "Coupe"}, {"selectedOptions", Array{"Long"}}, {"assignedMemberName", "Amina"}});
    const auto snap = store("appointments/a1", written.toPublicMap());
    const AppointmentModel read = AppointmentModel::fromFirestore(snap);
    EXPECT_EQ(read, written);
    EXPECT_EQ(read.id(), QStringLiteral("a1"));
    // Looks at the raw stored value as well, which pins the nanoseconds independently of how the
    // model compares its times.
    EXPECT_EQ(snap.data().at("createdAt"), firestore::Value(stamp(2025, 3, 1, 9, 0, 999'999'999)));
}

TEST_F(StoredRecords, AMissingAppointmentDocumentCannotBeRead) {
    // Getting an absent document succeeds and yields a snapshot; the failure comes from the
    // conversion, and the name expected in it is the document's id.
    const auto missing = runTask(db->doc("appointments/none").get());
    expectRejected([&] { AppointmentModel::fromFirestore(missing); }, "none");
}

TEST_F(StoredRecords, SalonMemberAndPromotionReadBackAsWritten) {
    // The id matches the document path s1, so the salon read back can be compared without touching
    // its id.
    const SalonModel salon(SalonModel::Fields{.id = "s1", .ownerId = "u1", .name = "Nour",
                                              .createdAt = QDateTime(QDate(2025, 1, 1), QTime(8, 0), Qt::UTC)});
    SalonModel::Fields readSalon = SalonModel::fromFirestore(store("salons/s1", salon.toMap())).fields();
    EXPECT_EQ(SalonModel(readSalon), salon);

    const TeamMemberModel member(TeamMemberModel::Fields{.salonId = "s1", .name = "Amina",
                                                         .createdAt = QDateTime::currentDateTimeUtc()});
    const auto memberSnap = store("salons/s1/teamMembers/m1", member.toMap());
    TeamMemberModel::Fields readMember = TeamMemberModel::fromFirestore(memberSnap).fields();
    EXPECT_EQ(readMember.id, QStringLiteral("m1"));
    // The member was built without an id, while reading takes m1 from the document. Clearing it in
    // a copy of the fields leaves only the written data to compare; the promotion below is treated
    // the same way.
    readMember.id.clear();
    EXPECT_EQ(TeamMemberModel(readMember), member);
    EXPECT_TRUE(memberSnap.data().contains("phone"));  // stored as null

    // The empty service list is set explicitly, and the title has accented letters; both must come
    // back equal.
    const PromotionModel promo(PromotionModel::Fields{.salonId = "s1", .title = "Été",
                                                      .applicableServiceNames = QStringList{},
                                                      .createdAt = QDateTime::currentDateTimeUtc()});
    PromotionModel::Fields readPromo = PromotionModel::fromFirestore(store("promotions/p1", promo.toMap())).fields();
    readPromo.id.clear();
    EXPECT_EQ(PromotionModel(readPromo), promo);
}

}  // namespace
