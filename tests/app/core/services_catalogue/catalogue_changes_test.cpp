/*
 * Checks that edits to a salon's services and packs are applied to the lists as stored at that
 * moment, not to the copy the caller holds. A test stores a salon, may arrange with meanwhile()
 * for another write to land between the transaction's read and its commit, then runs one change.
 * It then examines the stored lists, the recorded commits and the recorded file deletions. The
 * hook must be set after the salon is stored and before the change starts. Image files may go only
 * once the commit that drops them has succeeded.
 */
#include "app/core/services/catalogue_changes.h"

#include "app/core/services/salon_files.h"
#include "app/core/services_shop/recording_database.h"
#include "app/core/services_shop/recording_storage.h"

#include "support/value_printer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

using firestore::Array;
using firestore::Map;
using firestore::Value;
using namespace testing_support;

namespace {

class CatalogueChangesTest : public RecordingFixture {
protected:
    // The store is installed for the whole process. The destructor's body runs before the members
    // are destroyed, so the pointer is withdrawn while m_files still exists.
    CatalogueChangesTest() { storage::Storage::setInstance(&m_files); }
    ~CatalogueChangesTest() override { storage::Storage::setInstance(nullptr); }

    // Stores a small image in the file store and returns its address.
    QString image(const QString& objectPath) {
        // The same local file is rewritten for each upload; only objectPath tells the stored
        // images apart.
        const QString local = m_dir.filePath("image.jpg");
        QFile file(local);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("jpeg");
        // Closing flushes the buffered bytes, without which the upload could read an empty file.
        file.close();
        return runTask(m_files.putFile(local, objectPath));
    }
    // The "stale" category matches no service, so it shows whether a change rebuilt the category
    // list or left it alone.
    void putSalon(Array services, Array packs = {}) {
        put("salons/s1", {{"name", "Salon"}, {"services", std::move(services)}, {"servicePacks", std::move(packs)},
                          {"serviceCategories", Array{"stale"}}});
    }
    QList<Map> services() {
        const Value stored = field("salons/s1", "services");
        QList<Map> out;
        for (const Value& v : stored.toArray()) out << v.toMap();
        return out;
    }
    Array packs() { return field("salons/s1", "servicePacks").toArray(); }
    Array stored(const char* key) { return m_backend->inner().lookup("salons/s1")->data().at(key).toArray(); }
    // Replaces one key of the salon through the inner backend, as a second client would, and
    // leaves its other keys alone.
    void storeElsewhere(const char* key, Array list) {
        m_backend->inner().commit({firestore::Write{firestore::Write::Kind::Update, "salons/s1", {{key, std::move(list)}}}});
    }
    // Runs writer right after the salon's next read, as another device would write meanwhile.
    void meanwhile(std::function<void()> writer) {
        // The hook runs after this function has returned, so it holds its own copy of writer.
        m_backend->afterRead["salons/s1"] = [this, writer] {
            writer();
            m_backend->commits.clear();  // only this program's commits count
        };
    }
    // Appends a service outside the transaction, as the approval of a custom request does.
    void appendElsewhere(const Map& service) {
        meanwhile([this, service] {
            // The list is read when the hook runs, not when it is set, so the append builds on
            // what is stored then.
            Array list = stored("services");
            list.push_back(service);
            storeElsewhere("services", list);
        });
    }

    // Must stay above m_files, whose root folder is taken from its path.
    QTemporaryDir m_dir;
    RecordingStorage m_files{m_dir.path() + "/data", *m_backend};
    DatabaseService m_db;
};

// Carries keys that the edits below never touch, one of them named by no other code here, so
// comparing whole maps catches an edit that rebuilds the entry and loses some.
const Map kCoupe{{"name", "Coupe"},
                 {"price", 100},
                 {"duration", 30},
                 {"category", "Coiffure"},
                 {"description", "Shampooing compris"},
                 {"imageUrl", "https://img.example/x.jpg"},
                 {"mobileOnlyKey", 7}};
const Map kSoin{{"name", "Soin"}, {"price", 300.0}, {"category", "Visage"}};
const Map kCustom{{"name", "Tresses"}, {"category", "Personnalisé"}, {"visibleTo", Array{"u1"}}};

TEST_F(CatalogueChangesTest, AnEditWritesOnlyItsKeysIntoTheEntryAsStoredNow) {
    putSalon({kCoupe, kSoin});
    MapPatch patch;
    patch.set("price", 120.5);
    patch.set("category", "Barbe");
    // The entry passed in is the one the caller had opened and serves to find it again; the patch
    // holds only the changed keys. The last argument is for edits to option steps, of which there
    // are none here.
    runTask(CatalogueChanges::saveService(m_db, "s1", kCoupe, patch, std::nullopt));

    Map expected = kCoupe;
    expected["price"] = 120.5;
    expected["category"] = "Barbe";
    EXPECT_EQ(services(), (QList<Map>{expected, kSoin})) << "description, image and unknown keys stay";
    // The list is rebuilt from the services in their order: "Coiffure" goes because its only
    // service moved to "Barbe", and "stale" goes because no service has it.
    EXPECT_EQ(field("salons/s1", "serviceCategories"), Value(Array{"Barbe", "Visage"}));
    ASSERT_EQ(m_backend->commits.size(), 1u);
    EXPECT_EQ(m_backend->commits.front().front().data.size(), 2u) << "services and their categories, together";
}

TEST_F(CatalogueChangesTest, AChangeMadeMeanwhileElsewhereIsKept) {
    putSalon({kCoupe, kSoin});
    appendElsewhere(kCustom);
    MapPatch patch;
    patch.set("duration", 45);
    // The first read sees two services. The append makes that read out of date, so the transaction
    // runs again on three, and the new duration goes into the list that holds all of them.
    runTask(CatalogueChanges::saveService(m_db, "s1", kCoupe, patch, std::nullopt));

    Map expected = kCoupe;
    expected["duration"] = 45;
    EXPECT_EQ(services(), (QList<Map>{expected, kSoin, kCustom}));
    // Client-only services give their category to the stored list too.
    EXPECT_EQ(field("salons/s1", "serviceCategories"), Value(Array{"Coiffure", "Visage", "Personnalisé"}));
}

TEST_F(CatalogueChangesTest, EveryKindOfChangeKeepsAConcurrentAppend) {
    TeamMemberModel::Fields a, b;
    a.name = "Amal";
    b.name = "Badia";
    const QList<TeamMemberModel> team{TeamMemberModel(a), TeamMemberModel(b)};
    const struct {
        const char* what;
        // A function rather than a task, because a QCoro task starts running as soon as it is
        // made; the change must wait until its salon and hook are in place.
        std::function<QCoro::Task<>()> change;
        // Two services are stored and one is appended meanwhile, so adding gives 4, deleting 2 and
        // a priority move leaves 3.
        qsizetype count;
    } changes[] = {
        {"add",
         [this] {
             MapPatch patch;
             patch.set("name", "Manucure");
             return CatalogueChanges::saveService(m_db, "s1", std::nullopt, patch, std::nullopt);
         },
         4},
        {"delete", [this] { return CatalogueChanges::deleteService(m_db, "s1", kSoin); }, 2},
        {"priority", [this, team] { return CatalogueChanges::moveMemberPriority(m_db, "s1", "Coupe", team, "Badia", -1); },
         3},
    };
    for (const auto& c : changes) {
        putSalon({kCoupe, kSoin});
        appendElsewhere(kCustom);
        runTask(c.change());
        const QList<Map> now = services();
        EXPECT_EQ(now.size(), c.count) << c.what;
        EXPECT_TRUE(now.contains(kCustom)) << c.what;
    }
}

TEST_F(CatalogueChangesTest, AnEditOfAServiceGoneMeanwhileFailsWritingNothing) {
    putSalon({kSoin});
    MapPatch patch;
    patch.set("price", 90);
    // Caught by hand because the error's code matters, not just its type.
    try {
        runTask(CatalogueChanges::saveService(m_db, "s1", kCoupe, patch, std::nullopt));
        ADD_FAILURE() << "saved into nothing";
    } catch (const async::CloudError& e) {
        EXPECT_EQ(e.code(), "not-found");
    }
    EXPECT_TRUE(m_backend->commits.empty());
    // Deleting a service already gone is done already.
    runTask(CatalogueChanges::deleteService(m_db, "s1", kCoupe));
    EXPECT_TRUE(m_backend->commits.empty());
    EXPECT_EQ(services(), QList<Map>{kSoin});
}

TEST_F(CatalogueChangesTest, AnEmptyPatchWritesNothing) {
    putSalon({kCoupe});
    runTask(CatalogueChanges::saveService(m_db, "s1", kCoupe, MapPatch(), std::nullopt));
    // With no commit at all, even the "stale" category list stays as it was.
    EXPECT_TRUE(m_backend->commits.empty());
}

// Builds a gallery choice with one item per address and no thumbnails.
Map galleryOf(Array urls) {
    Array items;
    for (const Value& url : urls) items.push_back(Map{{"url", url}});
    return {{"isGallery", true}, {"galleryItems", items}};
}

TEST_F(CatalogueChangesTest, ADeletedServiceTakesOnlyTheSalonsOwnImagesAfterItIsStored) {
    const QString own = image("service_gallery/s1/1.jpg");
    const QString ownThumb = image("service_gallery/s1/1_thumb.jpg");
    const QString shared = image("service_gallery/s1/shared.jpg");
    const QString otherSalon = image("service_gallery/s2/1.jpg");
    const QString loose = image("loose.jpg");
    // Apart from the shared image, which another service still shows, these addresses lie outside
    // what the salon owns: another salon's folder, no salon folder, another host and a local path.
    Map gallery = galleryOf({shared, otherSalon, loose, "https://elsewhere.example/service_gallery/s1/x.jpg",
                             "file:///etc/passwd"});
    Array items = gallery["galleryItems"].toArray();
    // Inserted by hand because galleryOf sets no thumbnailUrl, and the thumbnail has to be deleted
    // along with its image.
    items.insert(items.begin(), Map{{"url", own}, {"thumbnailUrl", ownThumb}});
    gallery["galleryItems"] = items;
    // The images sit deep in the service, under options, choices and galleryItems, and the
    // deletion must reach them there.
    const Map nails{{"name", "Ongles"}, {"isComplex", true}, {"options", Array{Map{{"choices", Array{gallery}}}}}};
    const Map feet{{"name", "Pieds"}, {"isComplex", true},
                   {"options", Array{Map{{"choices", Array{galleryOf({shared})}}}}}};
    putSalon({nails, feet});

    runTask(CatalogueChanges::deleteService(m_db, "s1", nails));

    EXPECT_EQ(services(), QList<Map>{feet});
    QStringList deleted;
    for (const auto& d : m_files.deletions) {
        deleted << d.path;
        // In the other order, a write that then failed would leave a stored service pointing at
        // files that are gone.
        EXPECT_EQ(d.commitsBefore, 1u) << "deleted once the list without the service is stored";
    }
    EXPECT_EQ(deleted, (QStringList{"service_gallery/s1/1.jpg", "service_gallery/s1/1_thumb.jpg"}));
    EXPECT_FALSE(m_files.has("service_gallery/s1/1.jpg"));
    // Still shown by another service, another salon's, outside a salon folder: kept.
    for (const char* kept : {"service_gallery/s1/shared.jpg", "service_gallery/s2/1.jpg", "loose.jpg"})
        EXPECT_TRUE(m_files.has(kept)) << kept;
}

TEST_F(CatalogueChangesTest, ImagesStayWhenTheWriteFails) {
    const QString own = image("service_gallery/s1/1.jpg");
    const Map nails{{"name", "Ongles"}, {"options", Array{Map{{"choices", Array{galleryOf({own})}}}}}};
    putSalon({nails});
    // The salon disappears between the read and the commit: the retried transaction fails.
    meanwhile([this] { m_backend->inner().commit({firestore::Write{firestore::Write::Kind::Delete, "salons/s1", {}}}); });
    EXPECT_THROW(runTask(CatalogueChanges::deleteService(m_db, "s1", nails)), async::CloudError);
    // The files were due to go only after a successful commit, and there was none.
    EXPECT_TRUE(m_files.deletions.empty());
    EXPECT_TRUE(m_files.has("service_gallery/s1/1.jpg"));
}

TEST_F(CatalogueChangesTest, RemovedStepsTakeTheirImagesButOptionsSwitchedOffKeepThem) {
    const QString kept = image("service_gallery/s1/kept.jpg");
    const QString dropped = image("service_gallery/s1/dropped.jpg");
    const QString designAdded = image("service_gallery/s1/added.jpg");
    // Builds an option step with a single gallery choice; its id is what identifies the step
    // across versions of the list.
    const auto step = [](const QString& id, Array urls) {
        return Value(Map{{"id", id}, {"choices", Array{galleryOf(std::move(urls))}}});
    };
    const Array opened{step("a", {kept}), step("b", {dropped})};
    const Map nails{{"name", "Ongles"}, {"isComplex", true}, {"options", opened}};

    putSalon({nails});
    MapPatch off;
    off.remove("isComplex");
    off.remove("options");
    runTask(CatalogueChanges::saveService(m_db, "s1", nails, off, std::nullopt));
    // Removing the options key through a plain patch doesn't count as removing steps, so both
    // images stay in the store although the service no longer names them.
    EXPECT_TRUE(m_files.deletions.empty());

    // The owner removes the second step while the mobile app adds a design to the first.
    putSalon({nails});
    meanwhile([this, nails, step, kept, dropped, designAdded] {
        Map changed = nails;
        // The other device still has both steps, and its first one shows a design that the owner's
        // copy lacks.
        changed["options"] = Array{step("a", {kept, designAdded}), step("b", {dropped})};
        storeElsewhere("services", Array{changed});
    });
    // The edit pairs the steps as opened with what is left of them: step 0 with its choice 0. Step
    // 1 isn't listed, and that is what removes it. The gallery given here lacks added.jpg because
    // it wasn't there when the steps were opened.
    const OptionStepsEdit removal(opened, {{0, Map{{"id", "a"}}, {{0, galleryOf({kept})}}}});
    runTask(CatalogueChanges::saveService(m_db, "s1", nails, MapPatch(), removal));

    // The removal is replayed on the newer list: step "b" goes, while the design added to "a"
    // meanwhile survives.
    EXPECT_EQ(services().at(0).at("options"), Value(Array{step("a", {kept, designAdded})}));
    ASSERT_EQ(m_files.deletions.size(), 1u);
    EXPECT_EQ(m_files.deletions.front().path, "service_gallery/s1/dropped.jpg");
    EXPECT_EQ(m_files.deletions.front().commitsBefore, 1u) << "once the save is stored";
    EXPECT_TRUE(m_files.has("service_gallery/s1/kept.jpg"));
    EXPECT_TRUE(m_files.has("service_gallery/s1/added.jpg"));
}

TEST_F(CatalogueChangesTest, SalonFilesAreThisStoresObjectsInTheSalonsFolder) {
    // A salon's file lies at kind, salon id, then file name, here "service_gallery", "s1" and
    // "1.jpg".
    const QString own = image("service_gallery/s1/1.jpg");
    EXPECT_TRUE(SalonFiles::isSalonFile(own, "s1"));
    EXPECT_FALSE(SalonFiles::isSalonFile(own, "s2"));
    // An empty id must match no file, or a caller without a salon could claim one.
    EXPECT_FALSE(SalonFiles::isSalonFile(own, ""));
    EXPECT_FALSE(SalonFiles::isSalonFile(image("s1/1.jpg"), "s1")) << "not in a kind's folder";
    EXPECT_FALSE(SalonFiles::isSalonFile(image("products/s1"), "s1")) << "the folder itself";
    EXPECT_FALSE(SalonFiles::isSalonFile("https://elsewhere.example/service_gallery/s1/1.jpg", "s1"));
    // The store's root is the "data" folder, so "outside" lies beside it and the address isn't one
    // of its objects, even with "s1" in the path.
    EXPECT_FALSE(SalonFiles::isSalonFile(QUrl::fromLocalFile(m_dir.path() + "/outside/s1/x.jpg").toString(), "s1"));
}

TEST_F(CatalogueChangesTest, PacksAreAddedEditedAndDeletedOneByOne) {
    const Map bride{{"name", "Mariée"}, {"services", Array{"Coupe"}}, {"price", 500.0}, {"mobileKey", true}};
    const Map relax{{"name", "Détente"}, {"services", Array{"Soin"}}, {"price", 300.0}};
    putSalon({kCoupe}, {bride});
    // Another device adds a pack while the owner edits hers.
    meanwhile([this, relax] {
        // Read inside the hook, so the new pack joins the list as stored at that moment.
        Array list = stored("servicePacks");
        list.push_back(relax);
        storeElsewhere("servicePacks", list);
    });
    MapPatch patch;
    patch.set("price", 450.0);
    runTask(CatalogueChanges::savePack(m_db, "s1", bride, patch));
    Map edited = bride;
    edited["price"] = 450.0;
    EXPECT_EQ(packs(), (Array{edited, relax})) << "its unknown key stays, the other pack too";
    ASSERT_EQ(m_backend->commits.size(), 1u);
    // Unlike services, packs feed no derived list, so the commit carries a single key.
    EXPECT_EQ(m_backend->commits.front().front().data.size(), 1u) << "only servicePacks";

    MapPatch added;
    added.set("name", "Soleil");
    runTask(CatalogueChanges::savePack(m_db, "s1", std::nullopt, added));
    // This pack came from the other device, yet it can be found and deleted like the owner's own.
    runTask(CatalogueChanges::deletePack(m_db, "s1", relax));
    EXPECT_EQ(packs(), (Array{edited, Map{{"name", "Soleil"}}}));
    // The pack was deleted just above; editing it must fail rather than bring it back.
    EXPECT_THROW(runTask(CatalogueChanges::savePack(m_db, "s1", relax, patch)), async::CloudError);
}

TEST_F(CatalogueChangesTest, APriorityMoveStoresNamesInTheServiceFoundByName) {
    TeamMemberModel::Fields a, b, c;
    a.id = "m1";
    a.name = "Amal";
    b.id = "m2";
    b.name = "Badia";
    c.id = "m3";
    c.name = "Chama";
    // She is assigned to "Soin" only, so she must not appear in the order for "Coupe".
    c.assignedServiceNames = {"Soin"};
    const QList<TeamMemberModel> team{TeamMemberModel(a), TeamMemberModel(b), TeamMemberModel(c)};
    Map coupe = kCoupe;
    // The stored order names the member by id, while the move is expected to write names.
    coupe["memberPriority"] = Array{"m2"};
    // "Coupe" comes second here, so a change that took the first service would be noticed.
    putSalon({kSoin, coupe});
    // Meanwhile another device changes the other service.
    meanwhile([this] {
        Array list = stored("services");
        Map soin = list.at(0).toMap();
        soin["price"] = 350.0;
        list[0] = soin;
        storeElsewhere("services", list);
    });

    runTask(CatalogueChanges::moveMemberPriority(m_db, "s1", "Coupe", team, "Amal", -1));

    const QList<Map> now = services();
    // The stored "m2" puts Badia first and Amal, who isn't listed, after her. Moving Amal by -1
    // swaps them, and both are written by name.
    EXPECT_EQ(now.at(1).at("memberPriority"), Value(Array{"Amal", "Badia"}));
    EXPECT_EQ(now.at(0).at("price"), Value(350.0));
    // A move past the end writes nothing; a service gone fails.
    m_backend->commits.clear();
    // Amal is already first, so there is no place above her to move to.
    runTask(CatalogueChanges::moveMemberPriority(m_db, "s1", "Coupe", team, "Amal", -1));
    EXPECT_TRUE(m_backend->commits.empty());
    EXPECT_THROW(runTask(CatalogueChanges::moveMemberPriority(m_db, "s1", "Gone", team, "Amal", 1)),
                 async::CloudError);
}

TEST_F(CatalogueChangesTest, AMissingSalonFailsWithNotFound) {
    try {
        // The callback answers true, meaning there is something to store, so the missing salon
        // can't pass for a change with nothing to write.
        runTask(m_db.updateSalonServices("nowhere", [](QList<Map>&) { return true; }));
        ADD_FAILURE();
    } catch (const async::CloudError& e) {
        EXPECT_EQ(e.code(), "not-found");
    }
}

}  // namespace
