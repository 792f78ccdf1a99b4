/*
 * Checks that edits to a salon or to a team member's lists change only the keys and entries they
 * are meant to, and that picture files in the store stay in step with the addresses saved in the
 * salon document. Each test seeds documents, runs a service call to its end, then compares the
 * stored documents, the recorded commits and the recorded file deletions. Form edits go through
 * changes() into updateSalon, while the picture tests go through SalonChanges, which is handed the
 * database service but reaches the file store through the global instance that the fixture
 * installs.
 */
#include "app/core/services/salon_changes.h"

#include "app/core/forms/hours_form.h"
#include "app/core/forms/member_forms.h"
#include "app/core/forms/salon_profile_form.h"
#include "app/core/services_shop/recording_database.h"
#include "app/core/services_shop/recording_storage.h"

#include "support/value_printer.h"

#include <QTemporaryDir>

using firestore::Array;
using firestore::Map;
using firestore::Value;
using namespace testing_support;

namespace {

// The file names of uploaded pictures are built from this instant, so a fixed value lets the tests
// work out the expected paths.
const QDateTime kNow(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC);

// Holds what a rewrite of the whole week would lose: a pause, an opening time of 09:15, and a key
// that is not a day. The five absent days let a test open a day that has no stored times.
const Map kHours{{"lundi", Map{{"isOpen", true}, {"open", "09:15"}, {"close", "18:00"}, {"pause", "13:00"}}},
                 {"mardi", Map{{"isOpen", true}, {"open", "09:00"}, {"close", "19:00"}}},
                 {"notes", "fermé le 1er mai"}};

class SalonChangesTest : public RecordingFixture {
protected:
    // The members exist by the time this body runs, so the address is valid. The destructor clears
    // it before they are destroyed.
    SalonChangesTest() { storage::Storage::setInstance(&m_files); }
    ~SalonChangesTest() override { storage::Storage::setInstance(nullptr); }

    void SetUp() override {
        put("salons/s1", {{"name", "Salon Nour"},
                          {"address", "12 rue Atlas"},
                          {"city", "Casablanca"},
                          {"images", Array{"https://elsewhere.example/a.jpg"}},
                          {"workingHours", kHours},
                          {"loyaltyConfig", Map{{"cashbackPercent", 7}}},
                          {"timezone", "Europe/Paris"},
                          {"createdAt", firestore::Timestamp::fromDateTime(kNow)}});
    }
    // The bytes of a picture the owner picked, once read and checked.
    static QByteArray pickedImage() { return "jpeg"; }
    // A file of the store at path, with its address.
    QString stored(const QString& path) { return runTask(m_files.putBytes(pickedImage(), path)); }
    // Reads the document again at each call, so it shows the state after the latest write.
    SalonModel salon() { return SalonModel::fromFirestore("s1", get("salons/s1")); }
    // Keeps order and repeats, so comparing with a list of one path also proves that nothing else
    // was deleted.
    QStringList deletedPaths() const {
        QStringList out;
        for (const auto& d : m_files.deletions) out << d.path;
        return out;
    }

    QTemporaryDir m_dir;
    // Must stay below m_dir, whose path it needs while being built and which has to outlive it.
    RecordingStorage m_files{m_dir.filePath("store"), *m_backend};
    DatabaseService m_service;
};

TEST_F(SalonChangesTest, TheProfileAndTheHoursWriteOnlyTheirOwnKeys) {
    const Map before = get("salons/s1");
    SalonProfileForm profile(salon());
    // The spaces must be trimmed: "Rabat" is what the document is expected to hold.
    profile.city = " Rabat ";
    HoursForm hours(salon().workingHours());
    // Days count from Monday as 0, so 1 is "mardi" and 6 is "dimanche". Closing Tuesday keeps its
    // 09:00 to 19:00, while Sunday, which has no entry, gets the default 09:00 to 18:00.
    hours.setOpen(1, false);
    hours.setOpen(6, true);

    runTask(m_service.updateSalon("s1", profile.changes()));
    runTask(m_service.updateSalon("s1", hours.changes()));

    Map expected = before;
    expected["city"] = "Rabat";
    Map week = kHours;
    week["mardi"] = Map{{"isOpen", false}, {"open", "09:00"}, {"close", "19:00"}};
    week["dimanche"] = Map{{"isOpen", true}, {"open", "09:00"}, {"close", "18:00"}};
    expected["workingHours"] = week;
    EXPECT_EQ(get("salons/s1"), expected) << "Monday's unlisted time, its pause and other keys stay";
    ASSERT_EQ(m_backend->commits.size(), 2u);
    // The form covers the whole profile, but its save carries the one field that differs.
    EXPECT_EQ(m_backend->commits[0].front().data.size(), 1u);
}

TEST_F(SalonChangesTest, HoursReachASalonThatNeverStoredAny) {
    put("salons/s2", {{"name", "Neuf"}});
    HoursForm hours(Map{});
    // Only the day that was touched is written; the other six stay absent rather than being stored
    // as closed.
    hours.setOpen(0, true);
    runTask(m_service.updateSalon("s2", hours.changes()));
    EXPECT_EQ(get("salons/s2").at("workingHours"),
              Value(Map{{"lundi", Map{{"isOpen", true}, {"open", "09:00"}, {"close", "18:00"}}}}));
    // Saving to a salon that does not exist fails instead of creating a document with nothing but
    // hours.
    EXPECT_THROW(runTask(m_service.updateSalon("gone", hours.changes())), async::CloudError);
}

TEST_F(SalonChangesTest, AnUploadFinishingWhileTheHoursAreSavedKeepsBoth) {
    HoursForm hours(salon().workingHours());
    hours.setOpen(0, false);
    // Saves the hours while addImage is still waiting for its upload. If addImage wrote back a
    // salon it had read earlier, Monday would be open again.
    m_files.duringUpload = [&] { runTask(m_service.updateSalon("s1", hours.changes())); };

    runTask(SalonChanges::addImage(m_service, "s1", pickedImage(), kNow));

    const SalonModel now = salon();
    EXPECT_FALSE(OpeningHours::dayHours(now.workingHours(), "lundi").isOpen);
    ASSERT_EQ(now.images().size(), 2);
    EXPECT_EQ(now.images().front(), "https://elsewhere.example/a.jpg");
    EXPECT_EQ(m_files.objectPathOf(now.images().back()), "salon_images/s1/" + QString::number(kNow.toMSecsSinceEpoch()) + ".jpg");
}

TEST_F(SalonChangesTest, AnImageWhoseAddressCannotBeStoredLeavesNoFileBehind) {
    // The upload itself succeeds; it is the save to the absent salon that fails. The file is then
    // removed, and the caller still gets the error.
    EXPECT_THROW(runTask(SalonChanges::addImage(m_service, "gone", pickedImage(), kNow)), async::CloudError);
    EXPECT_EQ(deletedPaths(), QStringList{SalonChanges::imagePath("gone", kNow)});
    EXPECT_FALSE(m_files.has(SalonChanges::imagePath("gone", kNow)));
}

TEST_F(SalonChangesTest, ARemovedImageLeavesTheListThenOnlyTheSalonsOwnFileGoes) {
    const QString own = stored("salon_images/s1/1.jpg");
    const QString otherSalon = stored("salon_images/s2/2.jpg");
    put("salons/s1", {{"images", Array{"https://elsewhere.example/a.jpg", own, otherSalon}}});

    // The salon's own file comes last, so the first two removals show that an outside address and
    // another salon's file leave the list without a file deletion.
    for (const QString& url : {QString("https://elsewhere.example/a.jpg"), otherSalon, own})
        runTask(SalonChanges::removeImage(m_service, "s1", url));

    EXPECT_EQ(field("salons/s1", "images"), Value(Array{}));
    EXPECT_EQ(deletedPaths(), QStringList{"salon_images/s1/1.jpg"});
    // Each removal makes one commit and this file belongs to the third, so a count of 2 would mean
    // the file went while the list still pointed to it.
    EXPECT_EQ(m_files.deletions.front().commitsBefore, 3u) << "deleted after the save that dropped it";
    EXPECT_TRUE(m_files.has("salon_images/s2/2.jpg"));
}

TEST_F(SalonChangesTest, AnImageRemovalThatFailsDeletesNothing) {
    // The path lies in this salon's own folder, so only the failed save can be what keeps the
    // file.
    const QString own = stored("salon_images/gone/1.jpg");
    EXPECT_THROW(runTask(SalonChanges::removeImage(m_service, "gone", own)), async::CloudError);
    EXPECT_TRUE(m_files.deletions.empty());
}

TEST_F(SalonChangesTest, ANewLogoReplacesTheOldOneWhoseFileGoesWhenItIsTheSalons) {
    struct Case {
        const char* what;
        // Without a value the salon document has no logoUrl key at all.
        std::optional<Value> oldLogo;
        QStringList deleted;
    };
    const Case cases[] = {
        {"no logo before", std::nullopt, {}},
        {"our own file", Value(QString()), {"salon_images/s1/logo_1.jpg"}},  // filled below
        {"an address of elsewhere", Value("https://elsewhere.example/logo.png"), {}},
        {"a value that is no address", Value(42), {}},
    };
    for (Case c : cases) {
        // The store keeps its record across the loop, so each case has to start from an empty one.
        m_files.deletions.clear();
        Map data{{"name", "Salon Nour"}};
        // The address of a file of our own is known only once the file is stored, so that case
        // stores it here.
        if (c.oldLogo) data["logoUrl"] = c.oldLogo->isString() && c.oldLogo->toString().isEmpty()
                                             ? Value(stored("salon_images/s1/logo_1.jpg"))
                                             : *c.oldLogo;
        put("salons/s1", data);

        runTask(SalonChanges::replaceLogo(m_service, "s1", pickedImage(), kNow));

        const Value logo = field("salons/s1", "logoUrl");
        ASSERT_TRUE(logo.isString()) << c.what;
        EXPECT_EQ(m_files.objectPathOf(logo.toString()), SalonChanges::logoPath("s1", kNow)) << c.what;
        EXPECT_EQ(deletedPaths(), c.deleted) << c.what;
    }
}

class TeamListsTest : public RecordingFixture {
protected:
    DatabaseService m_service;
};

TEST_F(TeamListsTest, EditsApplyToTheListsAsStoredNowAndWriteOnlyWhatChanged) {
    put("salons/s1/teamMembers/m1", {{"name", "Nora"},
                                     {"assignedServiceNames", Array{"Coupe", "Brushing"}},
                                     {"unavailableDates", Array{"2026-03-05"}}});
    // Another device assigns a service while the dialog is open.
    m_backend->afterRead["salons/s1/teamMembers/m1"] = [this] {
        // Goes to the inner backend, as a write from elsewhere would, between the service's read
        // and its commit. The edits must then be applied to the new list.
        m_backend->inner().commit({firestore::Write{firestore::Write::Kind::Update, "salons/s1/teamMembers/m1",
                                                    {{"assignedServiceNames", Array{"Coupe", "Brushing", "Soin"}}}}});
        // Drops whatever was recorded up to here, so the count below covers only the commits that
        // follow the other device's write.
        m_backend->commits.clear();
    };
    // Each edit names the entries to remove, then those to add. The stored Coupe, Brushing, Soin
    // loses Coupe, already has Soin and gains Pose gel at the end, giving Brushing, Soin, Pose
    // gel. The date to remove is not in its list, so that list does not change.
    const QList<DatabaseService::ListEdit> edits{{"assignedServiceNames", {"Coupe"}, {"Pose gel", "Soin"}},
                                                 {"unavailableDates", {"2026-04-01"}, {}}};

    runTask(m_service.updateTeamMemberLists("s1", "m1", edits));

    EXPECT_EQ(get("salons/s1/teamMembers/m1"), (Map{{"name", "Nora"},
                                                    {"assignedServiceNames", Array{"Brushing", "Soin", "Pose gel"}},
                                                    {"unavailableDates", Array{"2026-03-05"}}}));
    ASSERT_EQ(m_backend->commits.size(), 1u);
    EXPECT_EQ(m_backend->commits.front().front().data.size(), 1u) << "the dates did not change";

    m_backend->commits.clear();
    // The date is already stored, so adding it again changes nothing.
    runTask(m_service.updateTeamMemberLists("s1", "m1", {{"unavailableDates", {}, {"2026-03-05"}}}));
    EXPECT_TRUE(m_backend->commits.empty()) << "nothing to change: nothing written";
    EXPECT_THROW(runTask(m_service.updateTeamMemberLists("s1", "gone", edits)), async::CloudError);
}

}  // namespace
