// The dashboard's owner tasks and set-up tasks worked out from the salon's live data.

#include "app/core/providers/owner_tasks_providers.h"
#include "app/core/providers/salon_providers.h"
#include "app/core/providers/shop_providers.h"
#include "app/core/providers/state_world.h"

using firestore::Array;
using firestore::Map;
using namespace state_testing;

// Readable tasks in failure messages (found by argument lookup, so beside the types).
void PrintTo(const OwnerTask& t, std::ostream* os) {
    *os << "{type " << int(t.type()) << ", count " << t.count() << ", priority " << t.priority() << "}";
}
void PrintTo(SetupTaskKey key, std::ostream* os) { *os << setupTaskKeyName(key).toStdString(); }

namespace {

// Holds the clock still and offers one writer for each kind of record. It neither stores a salon
// nor signs in, since several tests depend on when that happens.
class OwnerTasksTest : public StateWorld {
protected:
    OwnerTasksTest() { clock.setNow(utcTime(2025, 3, 1, 11)); }

    // Without a paymentStatus the key is missing and not empty, which is how an unpaid card order
    // looks here. The orders date from the day before the fixture's clock, inside the two weeks
    // that the order list shows at first.
    void putOrder(const QString& id, const QString& status, const QString& delivery, const QString& payment,
                  std::optional<QString> paymentStatus = std::nullopt) {
        Map data{{"salonId", "s1"},
                 {"status", status},
                 {"deliveryMethod", delivery},
                 {"paymentMethod", payment},
                 {"createdAt", utc(2025, 2, 28)}};
        if (paymentStatus) data["paymentStatus"] = *paymentStatus;
        put("orders/" + id, data);
    }
    // The salon's id goes into ownerId, the key by which conversations are found. The default can
    // be replaced to store one of another salon.
    void putConversation(const QString& id, int unread, const QString& salonId = "s1") {
        put("conversations/" + id, {{"ownerId", salonId}, {"unreadByOwner", unread}, {"lastMessageAt", utc(2025, 2, 28)}});
    }
    void putStock(const QString& id, int quantity, int minimum) {
        put("inventory/" + id, {{"salonId", "s1"}, {"name", id}, {"quantity", quantity}, {"minQuantity", minimum}});
    }
    void putReward(const QString& id, const QString& status) {
        put("reviewRewards/" + id, {{"salonId", "s1"}, {"status", status}, {"createdAt", utc(2025, 2, 1)}});
    }
    // The id is also the member's name, so a test has to name the document it wants to write.
    void putMember(const QString& id, const QStringList& services, bool active = true) {
        put("salons/s1/teamMembers/" + id, {{"salonId", "s1"},
                                            {"name", id},
                                            {"isActive", active},
                                            {"assignedServiceNames", Array(services.begin(), services.end())}});
    }
    // Waits for the sum of the counts, because the sources arrive one by one and an early read
    // would see part of the list. If the sum does not come, the list is returned as it stands and
    // the caller's comparison shows it.
    QList<OwnerTask> tasksWhen(int total) {
        keep(ownerTasksProvider);
        waitUntil([&] {
            int sum = 0;
            for (const auto& t : container.read(ownerTasksProvider)) sum += t.count();
            return sum == total;
        });
        return container.read(ownerTasksProvider);
    }
    // Gives the keys in the order the provider lists them. It waits for the first values alone, so
    // after a later change the caller has to wait for the new state itself.
    QList<SetupTaskKey> setupKeys() {
        keep(setupTasksProvider);
        // Settled once the salon and the three lists have their first values.
        waitUntil([&] {
            // The braces read all four providers before the first is tested, so none of them is
            // left unread while an earlier one still loads.
            for (auto loading : {container.read(ownerSalonProvider).isLoading(),
                                 container.read(ownerPromotionsProvider).isLoading(),
                                 container.read(ownerProductsProvider).isLoading(),
                                 container.read(ownerTeamProvider).isLoading()})
                if (loading) return false;
            return true;
        });
        QList<SetupTaskKey> keys;
        for (const SetupTask& t : container.read(setupTasksProvider)) keys << t.key();
        return keys;
    }
};

// Covers both ways of having no salon: signed out, and signed in without a salon document. The
// order and the conversation carry the id s1, so they would be counted if the salon were not asked
// for first.
TEST_F(OwnerTasksTest, WithoutASalonBothListsAreEmpty) {
    putOrder("o1", "pending", "pickup", "cod");
    putConversation("c1_s1", 3);
    keep(ownerTasksProvider);
    keep(setupTasksProvider);
    // The lists are empty from the start, so there is no change to wait for. The rounds of events
    // give a wrong entry time to appear.
    for (int i = 0; i < 5; ++i) drainEvents();
    EXPECT_TRUE(container.read(ownerTasksProvider).isEmpty());
    EXPECT_TRUE(container.read(setupTasksProvider).isEmpty());
    signIn();  // an account without a salon
    for (int i = 0; i < 5; ++i) drainEvents();
    EXPECT_TRUE(container.read(ownerTasksProvider).isEmpty());
    EXPECT_TRUE(container.read(setupTasksProvider).isEmpty());
}

// Every record is made to fall on a known side of a rule. A pending order counts as pending unless
// it is an unpaid card order. One to deliver has delivery as its method and is confirmed, or
// pending with the card already paid.
TEST_F(OwnerTasksTest, CountsEveryKindAndListsThemByPriority) {
    putSalon();
    putConversation("u1_s1", 2);
    putConversation("u2_s1", 3);
    putConversation("u3_s2", 9, "s2");  // another salon's
    putOrder("cashPendingDelivery", "pending", "delivery", "cod");        // pending only
    putOrder("cardUnpaid", "pending", "delivery", "card");                // nowhere
    putOrder("cardPaidDelivery", "pending", "delivery", "card", "paid");  // both
    putOrder("confirmedDelivery", "confirmed", "delivery", "cod");        // to deliver only
    putOrder("confirmedPickup", "confirmed", "pickup", "cod");            // nowhere
    putOrder("cashPendingPickup", "pending", "pickup", "cod");            // pending only
    putOrder("delivered", "delivered", "delivery", "cod");                // nowhere
    // A quantity equal to the minimum is already low, as 2 of 2 counts while 3 of 2 does not.
    putStock("atMinimum", 2, 2);
    putStock("below", 0, 1);
    putStock("enough", 3, 2);
    putReward("r1", "pending");
    putReward("r2", "validated");
    signIn();

    // Each entry is type, count and priority. Messages add up the unread ones, 2 + 3 = 5, and not
    // the conversations. The two order tasks share priority 2, and pending orders come first.
    const QList<OwnerTask> expected{
        {OwnerTaskType::messages, 5, 1},      {OwnerTaskType::pendingOrders, 3, 2},
        {OwnerTaskType::ordersToDeliver, 2, 2}, {OwnerTaskType::pendingRewards, 1, 5},
        {OwnerTaskType::lowStock, 2, 6},
    };
    // 13 is the sum of the five counts: 5 + 3 + 2 + 1 + 2.
    EXPECT_EQ(tasksWhen(13), expected);

    // A task goes when its count falls to 0.
    update("conversations/u1_s1", {{"unreadByOwner", 0}});
    // Both conversations have to reach 0 before the task goes. The sum falls from 13 to 11 and
    // then to 8, and the wait for 8 skips the state between.
    update("conversations/u2_s1", {{"unreadByOwner", 0}});
    EXPECT_EQ(tasksWhen(8).first(), OwnerTask(OwnerTaskType::pendingOrders, 3, 2));
}

// One source fails while another works. The tasks keep the working one, and the error stays on the
// provider it came from.
TEST_F(OwnerTasksTest, AFailedSourceCountsAsEmptyAndNoErrorReachesTheTasks) {
    putSalon();
    putStock("low", 1, 2);
    putReward("r1", "pending");
    // This one record fails the whole count, so the valid r1 is not counted either until it is
    // gone.
    put("reviewRewards/broken", {{"salonId", "s1"}, {"status", "pending"}});  // no createdAt
    signIn();
    EXPECT_EQ(tasksWhen(1), (QList<OwnerTask>{{OwnerTaskType::lowStock, 1, 6}}));
    // The error can still be read from the count itself; it is the task list that treats it as
    // nothing to do.
    EXPECT_TRUE(settled(pendingRewardsCountProvider).hasError());

    remove("reviewRewards/broken");  // mended: the list and its count come back
    EXPECT_EQ(tasksWhen(2), (QList<OwnerTask>{{OwnerTaskType::pendingRewards, 1, 5}, {OwnerTaskType::lowStock, 1, 6}}));
}

// Each case is a salon with its lists and the exact tasks in their order. The cases run on one
// signed-in container, so the tasks also have to follow from one salon to the next.
TEST_F(OwnerTasksTest, SetupTasksFollowTheSalonAndItsLists) {
    const Map coupe{{"name", "Coupe"}};
    // The five tasks open when nothing is set up, in list order. Cases add to the end, which works
    // because team, classification, loyalty and smart promotions all rank after these.
    const QList<SetupTaskKey> unsetFeatures{SetupTaskKey::googleReview, SetupTaskKey::firstPromo,
                                            SetupTaskKey::firstProduct, SetupTaskKey::firstPack,
                                            SetupTaskKey::salonImages};
    // Members are active unless a case says otherwise. An inactive one still settles the team task
    // but does not count as sharing a service.
    struct Member {
        QString name;
        QStringList services;
        bool active = true;
    };
    // The rules the cases hold: three images are enough and two are not, and an inactive promotion
    // still counts as the first one. Loyalty appears when its flag is stored as false, not when it
    // is missing. Classification needs two active members on one named service and no service with
    // a filled memberPriority, even a different one.
    struct Case {
        const char* name;
        Map salon;
        bool promotionAndProduct;
        QList<Member> team;
        QList<SetupTaskKey> expected;
    } cases[] = {
        {"a bare salon shows every task but loyalty and the classification",
         {},
         false,
         {},
         unsetFeatures + QList{SetupTaskKey::team, SetupTaskKey::smartPromotions}},
        {"everything set up, the only promotion inactive",
         {{"googleReviewReward", Map{{"enabled", true}}},
          {"servicePacks", Array{Map{{"name", "Pack"}}}},
          {"images", Array{"a", "b", "c"}},
          {"aiPromosEnabled", true}},
         true,
         {{"m1", {}}},
         {}},
        {"two images, a review map without enabled, loyalty off, an inactive member",
         {{"googleReviewReward", Map{{"discountPercent", 10}}},
          {"images", Array{"a", "b"}},
          {"rewardPointsEnabled", false},
          {"aiPromosEnabled", true},
          {"servicePacks", Array{Map{}}}},
         true,
         {{"m1", {}, false}},
         {SetupTaskKey::googleReview, SetupTaskKey::salonImages, SetupTaskKey::loyalty}},
        {"two active members share a service: classify, after team's place and before loyalty",
         {{"services", Array{coupe}}, {"rewardPointsEnabled", false}},
         false,
         {{"m1", {"Coupe"}}, {"m2", {"Coupe", "Brushing"}}},
         unsetFeatures + QList{SetupTaskKey::classifyEmployees, SetupTaskKey::loyalty, SetupTaskKey::smartPromotions}},
        {"the older title names the service",
         {{"services", Array{Map{{"title", "Coupe"}}}}, {"aiPromosEnabled", true}},
         false,
         {{"m1", {"Coupe"}}, {"m2", {"Coupe"}}},
         unsetFeatures + QList{SetupTaskKey::classifyEmployees}},
        {"an empty name does not fall back to the title",
         {{"services", Array{Map{{"name", ""}, {"title", "Coupe"}}}}, {"aiPromosEnabled", true}},
         false,
         {{"m1", {"Coupe", ""}}, {"m2", {"Coupe", ""}}},
         unsetFeatures},
        {"one of the two members is inactive",
         {{"services", Array{coupe}}, {"aiPromosEnabled", true}},
         false,
         {{"m1", {"Coupe"}}, {"m2", {"Coupe"}, false}},
         unsetFeatures},
        {"a service already orders its members",
         {{"services", Array{coupe, Map{{"name", "Brushing"}, {"memberPriority", Array{"m1"}}}}},
          {"aiPromosEnabled", true}},
         false,
         {{"m1", {"Coupe"}}, {"m2", {"Coupe"}}},
         unsetFeatures},
        {"an empty member priority orders nothing",
         {{"services", Array{Map{{"name", "Coupe"}, {"memberPriority", Array{}}}}}, {"aiPromosEnabled", true}},
         false,
         {{"m1", {"Coupe"}}, {"m2", {"Coupe"}}},
         unsetFeatures + QList{SetupTaskKey::classifyEmployees}},
        {"dismissed tasks are hidden, unknown names ignored",
         {{"dismissedSetupTasks", Array{"team", "firstPromo", "somethingElse"}}, {"aiPromosEnabled", true}},
         false,
         {},
         {SetupTaskKey::googleReview, SetupTaskKey::firstProduct, SetupTaskKey::firstPack, SetupTaskKey::salonImages}},
    };
    signIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the lists of the case before. These are the ids that the cases use, so a member
        // with a new name has to be added here too.
        for (const char* path : {"promotions/p1", "products/p1", "salons/s1/teamMembers/m1", "salons/s1/teamMembers/m2"})
            remove(path);
        // Has to replace the whole document: the third case stores servicePacks, and the fourth
        // expects the first pack to be missing again.
        putSalon(c.salon);
        if (c.promotionAndProduct) {
            put("promotions/p1", {{"salonId", "s1"}, {"isActive", false}});
            put("products/p1", {{"salonId", "s1"}});
        }
        for (const Member& m : c.team) putMember(m.name, m.services, m.active);
        // From the second case on, the providers have long stopped loading, so setupKeys() alone
        // could return the list of the case before. If the expected list does not come, the
        // comparison below prints the one that is there.
        waitUntil([&] {
            QList<SetupTaskKey> keys;
            for (const SetupTask& t : container.read(setupTasksProvider)) keys << t.key();
            return keys == c.expected;
        });
        EXPECT_EQ(setupKeys(), c.expected);
    }
}

// Dismissing is meant to be repeatable: a second call with the same task must leave one entry in
// the list.
TEST_F(OwnerTasksTest, DismissingWritesTheNameOnceAndTheTaskGoes) {
    putSalon();
    signIn();
    // Makes sure that the task is shown at first, as its absence later would otherwise prove
    // nothing.
    ASSERT_TRUE(setupKeys().contains(SetupTaskKey::team));
    runTask(DatabaseService().dismissSetupTask("s1", SetupTaskKey::team));
    runTask(DatabaseService().dismissSetupTask("s1", SetupTaskKey::team));
    // Compares the whole array, so a second "team" or another entry would fail.
    EXPECT_EQ(get("salons/s1")["dismissedSetupTasks"], firestore::Value(Array{"team"}));
    EXPECT_TRUE(waitUntil([&] {
        for (const SetupTask& t : container.read(setupTasksProvider))
            if (t.key() == SetupTaskKey::team) return false;
        return true;
    }));
    // Dismissing must fail for a salon that does not exist and not create a document with just
    // this list.
    EXPECT_THROW(runTask(DatabaseService().dismissSetupTask("missing", SetupTaskKey::team)), async::CloudError);
}

// The number decides a task's place. Classification has 7, between team's 6 and loyalty's 9, which
// gives the order that the set-up cases expect.
TEST(SetupTaskConstants, OneTaskPerKeyWithItsOrderNumber) {
    const std::pair<SetupTaskKey, int> orders[] = {
        {SetupTaskKey::googleReview, 1}, {SetupTaskKey::firstPromo, 2},     {SetupTaskKey::firstProduct, 3},
        {SetupTaskKey::firstPack, 4},    {SetupTaskKey::salonImages, 5},    {SetupTaskKey::team, 6},
        {SetupTaskKey::loyalty, 9},      {SetupTaskKey::smartPromotions, 10}, {SetupTaskKey::classifyEmployees, 7},
    };
    for (const auto& [key, order] : orders) {
        // Looking a task up by its key must give that key back, so two entries swapped in the
        // table would be noticed.
        EXPECT_EQ(SetupTask::of(key).key(), key);
        EXPECT_EQ(SetupTask::of(key).order(), order);
    }
}

}  // namespace
