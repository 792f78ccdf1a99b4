/*
 * These cases check the demo data that seeding writes into a new owner's salon, mostly by reading
 * it back through the app's own model classes. SeededSalon runs the real tool, first create-owner
 * and then seed-demo, and opens the store for reading after both have ended. SeedInProcess calls
 * the admin functions directly, because its cases need the plan itself or a store that fails
 * part-way. The checks are on counts, ranges and references between records rather than on fixed
 * records, and dates are measured from a time taken just before the seed.
 */
#include "admin_tool.h"

#include "tools/corvane-admin/demo_plan.h"

#include "app/core/models/appointment_model.h"
#include "app/core/models/blacklist_entry.h"
#include "app/core/models/charge_model.h"
#include "app/core/models/client_summary_model.h"
#include "app/core/models/conversation_model.h"
#include "app/core/models/inventory_model.h"
#include "app/core/models/message_model.h"
#include "app/core/models/order_model.h"
#include "app/core/models/product_model.h"
#include "app/core/models/promotion_model.h"
#include "app/core/models/promotion_settings.h"
#include "app/core/models/connect_account.h"
#include "app/core/models/salon_model.h"
#include "app/core/models/service_entry.h"
#include "app/core/models/team_member_model.h"
#include "app/core/models/user_model.h"
#include "platform/firestore/snapshots.h"
#include "platform/firestore/embedded_backend.h"
#include "platform/storage/embedded_storage.h"
#include "support/run_task.h"
#include "tools/corvane-admin/create_owner.h"
#include "tools/corvane-admin/seed_demo.h"

#include <QImage>
#include <QSet>
#include <QUrl>

using namespace admin_testing;
using testing_support::runTask;

namespace {

// A demo salon seeded once for every case of this file's fixture.
class SeededSalon : public ::testing::Test {
protected:
    // Passed as --appointments. The seed adds kDemoDayBookings on top of it for the window around
    // today, and older history beyond that, so the total in the store is larger than 120.
    static constexpr int kAppointments = 120;

    // A fatal failure in SetUp makes gtest skip the body of the case, so the cases can rely on db
    // and salon being set.
    void SetUp() override {
        ASSERT_EQ(tool.run({"create-owner", "--email", "demo@corvane.local"}, "demo-pass-1\n").exitCode, 0);
        // Taken before the seed starts, so it is a lower bound for the clock the tool used; the
        // cases measure today, past and future from it.
        before = QDateTime::currentDateTimeUtc();
        const ToolRun r = tool.run({"seed-demo", "--email", "demo@corvane.local", "--appointments",
                                    QString::number(kAppointments)});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        // Opened once seed-demo has ended, since that process needs the store for itself, and kept
        // open for the rest of the case.
        db = tool.openStore();
        const auto salons = runTask(db->collection("salons").get());
        ASSERT_EQ(salons.size(), 1u);
        // Read after the seed, so the services and settings in salon are the seeded ones, not
        // those of the empty salon that create-owner made.
        salon = SalonModel::fromFirestore(salons.docs()[0]);
    }

    // Reads a whole collection without a filter: fit for those below the salon's own document and
    // for users. The collections that carry a salonId go through mine() instead.
    firestore::QuerySnapshot all(const QString& path) { return runTask(db->collection(path).get()); }
    firestore::QuerySnapshot mine(const QString& path) {
        return runTask(db->collection(path).where("salonId", firestore::Op::Equal, salon.id()).get());
    }

    // Members are destroyed in reverse order, so with tool declared before db the store closes
    // before the temporary folder under it is removed.
    AdminTool tool;
    QDateTime before;
    std::unique_ptr<firestore::Firestore> db;
    SalonModel salon;
};

}  // namespace

TEST_F(SeededSalon, EveryRecordReadsBackThroughItsFactory) {
    EXPECT_EQ(salon.name(), "Institut Yasmine");
    EXPECT_FALSE(salon.services().isEmpty());
    EXPECT_EQ(salon.servicePacks().size(), 2);
    EXPECT_EQ(salon.workingHours().size(), 7u);

    const auto team = all("salons/" + salon.id() + "/teamMembers");
    ASSERT_GE(team.size(), 3u);
    // The results are dropped on purpose: a factory that throws on a record ends the case as a
    // failure.
    for (const auto& d : team.docs()) TeamMemberModel::fromFirestore(d);

    const auto appointments = mine("appointments");
    EXPECT_GT(appointments.size(), size_t(kAppointments + admin::kDemoDayBookings))
        << "the bookings and two years of history";
    for (const auto& d : appointments.docs()) {
        AppointmentModel::fromFirestore(d);
        // The client's name is read from the private/contact document below the booking, so each
        // booking must have been written together with one.
        EXPECT_TRUE(runTask(d.reference().collection("private").doc("contact").get()).get("clientName").isString());
    }

    struct Kind {
        const char* collection;
        std::function<void(const firestore::DocumentSnapshot&)> read;
    };
    // Pairs each collection with the factory of its model, so one loop reads them all and a
    // failure names the collection and the document.
    const Kind kinds[] = {
        {"products", [](const auto& d) { ProductModel::fromFirestore(d); }},
        {"orders", [](const auto& d) { OrderModel::fromFirestore(d); }},
        {"inventory", [](const auto& d) { InventoryModel::fromFirestore(d); }},
        {"promotions", [](const auto& d) { PromotionModel::fromFirestore(d); }},
        {"charges", [](const auto& d) { ChargeModel::fromFirestore(d); }},
    };
    for (const Kind& k : kinds) {
        const auto docs = mine(k.collection);
        EXPECT_FALSE(docs.empty()) << k.collection;
        for (const auto& d : docs.docs()) EXPECT_NO_THROW(k.read(d)) << k.collection << " " << d.id().toStdString();
    }

    // Conversations carry the salon's id in ownerId and not in salonId, so mine() would not find
    // them.
    const auto conversations = runTask(
        db->collection("conversations").where("ownerId", firestore::Op::Equal, salon.id()).get());
    ASSERT_FALSE(conversations.empty());
    for (const auto& c : conversations.docs()) {
        ConversationModel::fromFirestore(c);
        EXPECT_TRUE(c.id().endsWith("_" + salon.id()));
        const auto messages = runTask(c.reference().collection("messages").get());
        EXPECT_FALSE(messages.empty());
        for (const auto& m : messages.docs()) MessageModel::fromFirestore(m);
    }

    // The users collection also holds the seeded clients, so the user type is counted: the seed
    // must not add a second owner.
    int owners = 0;
    const auto users = all("users");
    for (const auto& u : users.docs())
        owners += UserModel::fromFirestore(u).userType() == UserType::owner;
    EXPECT_EQ(owners, 1);
}

TEST_F(SeededSalon, BookingsSpanTheDemoWindowAndFitTheSalon) {
    // Services and members are referred to by name, so the sets of existing names are gathered
    // first and each reference is looked up in them.
    QSet<QString> serviceNames;
    for (const auto& s : salon.services()) serviceNames.insert(s.at("name").toString());
    QSet<QString> memberNames;
    const auto team = all("salons/" + salon.id() + "/teamMembers");
    for (const auto& d : team.docs())
        memberNames.insert(TeamMemberModel::fromFirestore(d).name());
    // Service priorities, where set, and packs name things that exist.
    int prioritised = 0;
    for (const auto& s : salon.services()) {
        const QStringList priority = ServiceEntry(s).memberPriority();
        prioritised += !priority.isEmpty();
        for (const QString& m : priority) EXPECT_TRUE(memberNames.contains(m));
    }
    // With the next line this asks for a mix: at least one service with a priority and at least
    // one without.
    EXPECT_GT(prioritised, 0);
    EXPECT_LT(prioritised, salon.services().size());
    for (const auto& p : salon.servicePacks())
        for (const auto& s : p.at("services").toArray()) EXPECT_TRUE(serviceNames.contains(s.toString()));

    const QDate today = before.date();
    bool past = false, future = false;
    int inWindow = 0;
    const auto bookings = mine("appointments");
    for (const auto& d : bookings.docs()) {
        const AppointmentModel a = AppointmentModel::fromFirestore(d);
        const QDate day = a.dateTime().date();
        // daysTo is negative for past days. The limit of 731 days is two years with one leap day,
        // 365 + 366.
        EXPECT_GE(today.daysTo(day), -731);
        EXPECT_LE(today.daysTo(day), 30);
        if (day != today) {
            EXPECT_NE(day.dayOfWeek(), Qt::Sunday);  // closed on Sundays but for the demo day
        }
        // Before the bookings' window lies the history: visits done or cancelled.
        if (today.daysTo(day) >= -60) ++inWindow;
        else EXPECT_TRUE(a.status() == "completed" || a.status() == "cancelled") << a.status().toStdString();
        EXPECT_TRUE(serviceNames.contains(a.serviceName()));
        // The tool read its clock somewhere between before and now. Upcoming bookings are held
        // against the earlier time and completed ones against the later, so both checks hold
        // without knowing the exact moment of the seed.
        if (a.status() == "upcoming") {
            EXPECT_GT(a.dateTime(), before);
        }
        if (a.status() == "completed") {
            EXPECT_LT(a.dateTime(), QDateTime::currentDateTimeUtc());
        }
        past |= day < today;
        future |= day > today;
    }
    EXPECT_TRUE(past && future);
    // An exact count, so a lost or doubled booking shows. A booking 60 days back still belongs to
    // the window, one 61 days back to the history.
    EXPECT_EQ(inWindow, kAppointments + admin::kDemoDayBookings);
}

TEST_F(SeededSalon, TheDemoDayFillsTheAgendaAndTheWeekShowsEveryStatus) {
    const QDate today = before.date();
    QList<AppointmentModel> day;
    QSet<QString> weekStatuses, payments;
    const firestore::QuerySnapshot appointments = mine("appointments");
    for (const auto& d : appointments.docs()) {
        const AppointmentModel a = AppointmentModel::fromFirestore(d);
        const QDate date = a.dateTime().date();
        if (date == today) day << a;
        // There is no upper limit, so bookings after today count here as well as those of the last
        // seven days.
        if (today.daysTo(date) >= -7) weekStatuses.insert(a.status());
        if (a.paymentStatus()) payments.insert(*a.paymentStatus());
    }
    QSet<QString> members;
    bool early = false, late = false, unassigned = false, overlap = false;
    for (const AppointmentModel& a : day) {
        const QTime start = a.dateTime().time();
        early |= start < QTime(8, 0);
        late |= start >= QTime(20, 0);
        unassigned |= !a.assignedMemberId().has_value();
        if (a.assignedMemberId()) members.insert(*a.assignedMemberId());
        // Looks for a booking of the same member that starts while another still runs. With a at
        // 10:00 for 60 minutes, b at 10:30 overlaps and b at 11:00 does not. Each pair is visited
        // both ways round, so testing b's start is enough. The check that a has a member is needed
        // because two empty optionals compare equal, which would make two unassigned bookings look
        // like a clash.
        for (const AppointmentModel& b : day) {
            overlap |= a.id() != b.id() && a.assignedMemberId() && a.assignedMemberId() == b.assignedMemberId() &&
                       a.dateTime() <= b.dateTime() && b.dateTime() < a.dateTime().addSecs(a.durationMinutes() * 60);
        }
    }
    EXPECT_GE(day.size(), admin::kDemoDayBookings - 3);
    EXPECT_TRUE(early && late && unassigned && overlap);
    EXPECT_GE(members.size(), 4);
    for (const char* status : {"upcoming", "completed", "cancelled", "no_show"})
        EXPECT_TRUE(weekStatuses.contains(status)) << status;
    // Compared as whole sets, so a missing payment status fails and so does an unexpected one.
    // Bookings without a payment status were left out above.
    EXPECT_EQ(payments, (QSet<QString>{"paid", "deposit_paid"}));
}

TEST_F(SeededSalon, ClientSummariesCountTheCompletedVisitsOverTwoYears) {
    int completed = 0;
    int withClient = 0;
    const auto bookings = mine("appointments");
    for (const auto& d : bookings.docs()) {
        const bool done = d.get("status") == firestore::Value("completed");
        completed += done;
        // An empty clientId marks a booking without a client account. This count is the lower
        // limit for the visits added up from the summaries, and completed is the upper one: with
        // 100 completed and 80 of them with a client, sums from 80 to 99 pass.
        withClient += done && d.get("clientId") != firestore::Value("");
    }
    int visits = 0;
    int walkIns = 0;
    int withoutPhone = 0;
    int olderThanAYear = 0;
    const auto summaries = all("salons/" + salon.id() + "/clientSummaries");
    ASSERT_FALSE(summaries.empty());
    for (const auto& d : summaries.docs()) {
        const ClientSummaryModel s = ClientSummaryModel::fromFirestore(d);
        visits += s.visitCount();
        walkIns += s.isWalkIn();
        withoutPhone += s.clientPhone().isEmpty();
        // Comparisons are added as 0 or 1. At least one client must go back more than a year,
        // which needs the older history, as the bookings' window reaches back just 60 days.
        olderThanAYear += s.firstVisit() < before.addDays(-365);
        EXPECT_LE(s.firstVisit(), s.lastVisit());
        EXPECT_GE(s.firstVisit(), before.addDays(-731));
        EXPECT_NE(s.favoriteService(), "—");
    }
    // Every visit is a completed booking, of the window or of the history before it; desk bookings
    // of passing clients make no summary.
    EXPECT_GE(visits, withClient);
    EXPECT_LT(visits, completed);
    EXPECT_GT(walkIns, 0);
    EXPECT_LT(walkIns, int(summaries.size()));
    EXPECT_GT(withoutPhone, 0);
    EXPECT_GT(olderThanAYear, 0);
}

TEST_F(SeededSalon, TheSalonHasTwoBlockedNumbers) {
    const auto doc = runTask(db->collection("salons").doc(salon.id()).get());
    // listOf works on the raw data of the document, so the salon is fetched again here instead of
    // using the parsed model.
    const QList<BlacklistEntry> blocked = BlacklistEntry::listOf(doc.data());
    ASSERT_EQ(blocked.size(), 2);
    for (const BlacklistEntry& entry : blocked) {
        EXPECT_TRUE(entry.name().has_value());
        EXPECT_FALSE(entry.phone().isEmpty());
        // Numbers blocked at the time of the seed would fail this; the entries have to be dated
        // earlier.
        EXPECT_LT(entry.blockedAt(), before);
    }
}

TEST_F(SeededSalon, TheSalonTakesCardPaymentsWithBothDeposits) {
    const auto doc = runTask(db->collection("salons").doc(salon.id()).get());
    const ConnectAccount account = ConnectAccount::fromDocument(doc.data());
    EXPECT_EQ(account.state(), ConnectAccount::State::active);
    EXPECT_TRUE(account.chargesEnabled);
    // With the next line this fixes the order: the deposit is above zero and the threshold is
    // above the deposit.
    EXPECT_GT(account.cartDepositThreshold, account.cartDepositAmount);
    EXPECT_GT(account.cartDepositAmount, 0);
    EXPECT_GT(account.noShowDepositRate, 0);
    EXPECT_TRUE(salon.latitude() && salon.longitude()) << "placed, so the account page shows";
}

TEST_F(SeededSalon, TheCatalogueHasOptionsWithStoredImagesClientOnlyServicesAndPriorities) {
    QStringList categories, galleryUrls;
    int clientOnly = 0;
    bool reordered = false;
    for (const auto& map : salon.services()) {
        const ServiceEntry service(map);
        // Client-only services are left out, so their custom category cannot help to reach the
        // five categories asked for below.
        if (!service.isClientOnly() && !categories.contains(service.category())) categories << service.category();
        galleryUrls << service.galleryUrls();
        // One service whose priority order differs from its list of assigned members is enough.
        reordered |= service.memberPriority() != service.assignedMembers();
        if (!service.isClientOnly()) continue;
        ++clientOnly;
        EXPECT_EQ(service.category(), ServiceEntry::kCustomCategory);
        // The first entry of visibleTo is taken as the id of a user document, which has to exist
        // for the service to belong to a seeded client.
        const QString clientId = map.at("visibleTo").toArray().at(0).toString();
        EXPECT_TRUE(runTask(db->doc("users/" + clientId).get()).exists()) << "reserved to a real client";
        // The reference image of a client-only service joins the gallery pictures, so the checks
        // on folder and content below cover both kinds.
        galleryUrls << map.at("imageUrl").toString();
    }
    EXPECT_GE(categories.size(), 5);
    EXPECT_EQ(clientOnly, 2);
    EXPECT_TRUE(reordered) << "some services prefer another member than the first";
    EXPECT_TRUE(salon.serviceCategories().contains(ServiceEntry::kCustomCategory));
    // Eight design pictures (and thumbnails) and two reference images, all in the salon's folder
    // of the file store.
    ASSERT_EQ(galleryUrls.size(), 10);
    // An image that is missing or cannot be decoded loads as a null QImage, so this tests the
    // stored file itself and not just its URL.
    for (const QString& url : galleryUrls) {
        const QString file = QUrl(url).toLocalFile();
        EXPECT_TRUE(file.startsWith(tool.dataDir() + "/storage/")) << url.toStdString();
        EXPECT_TRUE(file.contains("/" + salon.id() + "/")) << url.toStdString();
        EXPECT_FALSE(QImage(file).isNull()) << url.toStdString();
    }
}

TEST_F(SeededSalon, PromotionsOfEveryKindAndTheLoyaltySettingsFillThePromotionsScreen) {
    QSet<QString> types;
    int inactive = 0, expired = 0, automatic = 0, liveAutomatic = 0;
    for (const auto& d : mine("promotions").docs()) {
        const PromotionModel p = PromotionModel::fromFirestore(d);
        types << p.type();
        inactive += !p.isActive();
        expired += p.isExpired();
        automatic += p.isAiGenerated();
        liveAutomatic += p.isAiGenerated() && p.isActive() && !p.isExpired();
        // Works in both directions: an automatic promotion needs a reason, and one that is not
        // automatic must have none.
        EXPECT_EQ(p.isAiGenerated(), p.aiReason().has_value()) << p.title().toStdString();
    }
    EXPECT_EQ(types, (QSet<QString>{"percent", "conditional", "code"}));
    EXPECT_GE(inactive, 1);
    EXPECT_GE(expired, 2);
    EXPECT_GE(automatic, 2);
    EXPECT_GE(liveAutomatic, 1);

    EXPECT_TRUE(salon.rewardPointsEnabled());
    EXPECT_TRUE(salon.aiPromosEnabled());
    // The expiry has to be a whole number of weeks: 84 days would pass, 90 would leave 6 and fail.
    EXPECT_EQ(LoyaltySettings::read(salon.loyaltyConfig()).expirationDays % 7, 0);
    const ReviewRewardSettings review = ReviewRewardSettings::read(salon.googleReviewReward());
    EXPECT_TRUE(review.enabled);
    EXPECT_TRUE(ReviewRewardSettings::isHttpsLink(review.googleMapsUrl));
    // Reads the settings and writes them back over the stored map. The result equals the map only
    // if no key was missing or stored in another form.
    EXPECT_EQ(AiPromoSettings::read(salon.aiPromoConfig()).writtenOver(salon.aiPromoConfig()), salon.aiPromoConfig())
        << "every key stored, as the dialog writes them";
}

TEST_F(SeededSalon, ConversationsHoldALongThreadAutomaticRepliesPicturesAndDecidedRequests) {
    const auto conversations = runTask(
        db->collection("conversations").where("ownerId", firestore::Op::Equal, salon.id()).get());
    EXPECT_GE(conversations.size(), 12u);
    size_t longest = 0;
    int automatic = 0;
    QSet<QString> statuses;
    QSet<QString> pictures;
    QSet<QString> approvedNames;
    for (const auto& c : conversations.docs()) {
        const auto messages = runTask(c.reference().collection("messages").get());
        longest = std::max(longest, messages.size());
        for (const auto& d : messages.docs()) {
            const MessageModel m = MessageModel::fromFirestore(d);
            // Automatic replies are told apart by the bot_ prefix of the sender's id.
            automatic += m.senderId().startsWith("bot_");
            if (m.imageUrl()) pictures.insert(*m.imageUrl());
            if (m.type() != "custom_request") continue;
            // A request without a status counts as pending, so that status is found whether or not
            // it is stored.
            statuses.insert(m.customRequestStatus().value_or("pending"));
            // The proposed name is taken from the raw document, to be compared with the salon's
            // client-only services at the end.
            if (m.customRequestStatus() == "approved") approvedNames.insert(d.get("proposedServiceName").toString());
        }
    }
    EXPECT_GE(longest, 300u);
    EXPECT_GT(automatic, 0);
    EXPECT_EQ(statuses, (QSet<QString>{"pending", "approved", "rejected"}));
    ASSERT_FALSE(pictures.isEmpty());
    for (const QString& url : pictures) {
        const QString file = QUrl(url).toLocalFile();
        EXPECT_TRUE(file.startsWith(tool.dataDir() + "/storage/")) << url.toStdString();
        EXPECT_FALSE(QImage(file).isNull()) << url.toStdString();
    }
    // Every client-only service is an approved request of its client.
    QSet<QString> clientOnly;
    for (const auto& map : salon.services())
        if (ServiceEntry(map).isClientOnly()) clientOnly.insert(ServiceEntry(map).name());
    // Equal sets mean that an approved request without its service fails as well as a service
    // without its request. Names are compared once each, however often they occur.
    EXPECT_EQ(approvedNames, clientOnly);
}

TEST_F(SeededSalon, TheShopHasProductsWithPhotosAndOrdersInEveryStatus) {
    int inactive = 0, out = 0, withPhotos = 0;
    const auto products = mine("products");
    EXPECT_GE(products.size(), 12u);
    for (const auto& d : products.docs()) {
        const ProductModel p = ProductModel::fromFirestore(d);
        inactive += !p.isActive();
        out += p.stock() < 1;
        withPhotos += !p.images().isEmpty();
        for (const QString& url : p.images()) {
            // The path must contain the products folder of this very salon, and the file must load
            // as an image.
            const QString file = QUrl(url).toLocalFile();
            EXPECT_TRUE(file.contains("/products/" + salon.id() + "/")) << url.toStdString();
            EXPECT_FALSE(QImage(file).isNull()) << url.toStdString();
        }
    }
    EXPECT_GT(inactive, 0);
    EXPECT_GT(out, 0);
    EXPECT_GT(withPhotos, 6);

    QSet<QString> statuses, recentStatuses;
    int byCard = 0;
    const auto orders = mine("orders");
    for (const auto& d : orders.docs()) {
        const OrderModel o = OrderModel::fromFirestore(d);
        statuses.insert(o.status());
        // Gathers the statuses of the last 14 days apart from the rest, so a status that occurs
        // only in older orders fails the second comparison below.
        if (o.createdAt() >= before.addDays(-14)) recentStatuses.insert(o.status());
        byCard += o.paymentMethod() == "card";
    }
    // Both comparisons are of whole sets, so a status outside these four fails too.
    const QSet<QString> every{"pending", "confirmed", "delivered", "cancelled"};
    EXPECT_EQ(statuses, every);
    EXPECT_EQ(recentStatuses, every) << "the orders tab's first period shows every status";
    EXPECT_GT(byCard, 0);

    int low = 0;
    for (const auto& d : mine("inventory").docs()) {
        const InventoryModel item = InventoryModel::fromFirestore(d);
        // A quantity equal to the minimum already counts as low: 5 left with a minimum of 5 is
        // included.
        low += item.quantity() <= item.minQuantity();
    }
    EXPECT_GT(low, 0);
}

namespace {

// The admin commands run in this process over an in-memory store that can be made to fail.
class SeedInProcess : public ::testing::Test {
protected:
    // Runs after all members are built, so ctx is complete. The owner's salon exists but is not
    // seeded yet; each case does that part itself.
    void SetUp() override { owner = runTask(admin::createOwner(ctx, request())); }
    static admin::OwnerRequest request() {
        admin::OwnerRequest r;
        r.email = "demo@corvane.local";
        return r;
    }
    // Counts the documents directly in the collection, without those of collections below them.
    size_t count(const QString& path) { return runTask(db->collection(path).get()).size(); }

    // The order of these members matters, as they are built from top to bottom: files needs
    // dataDir, the two streams need their strings, and ctx needs the store, files and both
    // streams.
    std::unique_ptr<firestore::Firestore> db = firestore::Firestore::inMemory();
    QTemporaryDir dataDir;
    storage::EmbeddedStorage files{dataDir.path()};
    QString printed;
    QString errors;
    QTextStream out{&printed};
    QTextStream err{&errors};
    admin::Context ctx{*db, files, out, err};
    admin::CreatedOwner owner;
};

}  // namespace

// Enough bookings to need several commits: no commit may hold a booking without its contact.
TEST_F(SeedInProcess, NoCommitSplitsABookingFromItsContact) {
    // The counter hands out id0, id1 and so on, which keeps the planned documents apart without
    // random ids.
    int n = 0;
    const admin::DemoPlan plan = admin::planDemo(
        SalonModel::fromFirestore(runTask(db->doc("salons/" + owner.salonId).get())), owner.uid,
        QDateTime::currentDateTimeUtc(), 600, [&] { return QStringLiteral("id%1").arg(n++); });
    const auto commits = admin::commitsOf(plan, 499);
    // 600 bookings with a contact each make at least 1200 writes, and two commits of 499 hold just
    // 998, so there must be three or more. That gives several cuts at which a booking could be
    // parted from its contact.
    ASSERT_GT(commits.size(), 2u);
    size_t writes = 0;
    for (const auto& commit : commits) {
        EXPECT_LE(commit.size(), 499u);
        writes += commit.size();
        // Collected for one commit at a time, because the contact has to be in the same commit as
        // its booking and not merely somewhere in the plan.
        QSet<QString> paths;
        for (const admin::DemoWrite* w : commit) paths.insert(w->path);
        for (const QString& path : paths) {
            // One slash picks the booking itself, such as appointments/id7. Its contact,
            // appointments/id7/private/contact, has three and is skipped.
            if (path.startsWith("appointments/") && path.count('/') == 1) {
                EXPECT_TRUE(paths.contains(path + "/private/contact")) << path.toStdString();
            }
        }
    }
    // Equal totals show that cutting the plan into commits dropped no group and repeated none.
    size_t planned = 0;
    for (const admin::DemoGroup& g : plan.groups) planned += g.size();
    EXPECT_EQ(writes, planned);
}

// A seed that stopped half-way is finished by the next run, with the same documents, instead of
// being refused because the salon already has its services.
TEST_F(SeedInProcess, AnInterruptedSeedIsFinishedByTheNextRun) {
    constexpr int kAppointments = 400;
    // Products are planned after the bookings of the window and before the older history, so
    // the seed stops part-way through the appointments.
    db->embedded()->failNext("products", "unavailable");
    EXPECT_THROW(runTask(admin::seedDemo(ctx, "demo@corvane.local", kAppointments)), async::CloudError);
    // The commits before the failure stay in the store. This count proves that the first run
    // stopped part-way: some bookings are there, but no charges yet.
    const size_t half = count("appointments");
    ASSERT_GT(half, 0u);
    EXPECT_EQ(count("charges"), 0u);

    runTask(admin::seedDemo(ctx, "demo@corvane.local", 5));  // the interrupted seed's own count wins
    EXPECT_TRUE(printed.contains("Finishing the demo seed of demo@corvane.local")) << printed.toStdString();
    const auto appointments = runTask(db->collection("appointments").get());
    EXPECT_GT(appointments.size(), half);
    // The printed figure must match all the appointments in the store, those of the interrupted
    // run included, not just what the second run added.
    EXPECT_TRUE(printed.contains(QStringLiteral("  %1 appointments\n").arg(appointments.size()))) << printed.toStdString();
    // The same limit of 60 days as in the window of bookings above; older appointments are history
    // and are left out of the exact count.
    const QDate windowStart = QDateTime::currentDateTimeUtc().date().addDays(-60);
    int inWindow = 0;
    for (const auto& a : appointments.docs()) {
        EXPECT_TRUE(runTask(a.reference().collection("private").doc("contact").get()).exists()) << a.id().toStdString();
        inWindow += AppointmentModel::fromFirestore(a).dateTime().date() >= windowStart;
    }
    // Exactly 400 and the demo day's bookings: had the second run used new ids, the bookings of
    // the first would be counted twice, and had it followed its own 5, there would be too few.
    EXPECT_EQ(inWindow, kAppointments + admin::kDemoDayBookings);
    EXPECT_EQ(count("charges"), 20u);  // three months of monthly charges and the occasional ones
    // Nothing may remain in _admin_seeds after a finished seed. The call below is then refused
    // instead of being treated as one to finish.
    EXPECT_EQ(count("_admin_seeds"), 0u);

    // Once finished, a further run is refused as before.
    try {
        runTask(admin::seedDemo(ctx, "demo@corvane.local", 5));
        ADD_FAILURE() << "seeded twice";
    } catch (const async::CloudError& e) {
        EXPECT_EQ(e.code(), "already-exists");
    }
    // The refused run must not have written anything, so the count is the same as before it.
    EXPECT_EQ(count("appointments"), appointments.size());
}

TEST(CorvaneAdminSeed, NeedsAnOwnerWithAnUnseededSalon) {
    AdminTool tool;
    // Runs before any account exists in this data folder, so the email cannot be found. Like the
    // other failures here it ends with 1, not with the 2 of refused arguments.
    const ToolRun missing = tool.run({"seed-demo", "--email", "nobody@corvane.local"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains("not-found"));
    ASSERT_EQ(tool.run({"create-owner", "--email", "o@corvane.local"}, "owner-pass\n").exitCode, 0);
    EXPECT_EQ(tool.run({"seed-demo", "--email", "o@corvane.local", "--appointments", "5"}).exitCode, 0);
    // Differs from the first run in giving no --appointments; the refusal comes from the salon
    // being seeded already.
    const ToolRun again = tool.run({"seed-demo", "--email", "o@corvane.local"});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains("already-exists"));
}
