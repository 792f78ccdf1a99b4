/*
 * Derives the dashboard's reminders from live salon data in two separate chains. Small count
 * providers reduce conversations, orders, rewards and stock to numbers, and ownerTasks turns the
 * numbers above zero into sorted tasks. setupTasks instead reads the salon and its lists directly
 * and tests one feature after another. Both run inside providers, so a change in what they follow
 * through ref builds the list again.
 */
#include "app/core/providers/owner_tasks_providers.h"

#include "app/core/models/stock_levels.h"
#include "app/core/providers/follow_or_empty.h"
#include "app/core/providers/message_providers.h"
#include "app/core/providers/salon_stream.h"
#include "app/core/providers/shop_providers.h"

#include <algorithm>

namespace {

bool isPending(const OrderModel& order) { return order.status() == OrderStatus::pending; }
bool isPaid(const OrderModel& order) { return order.paymentStatus() == QStringLiteral("paid"); }

// The name of a service map: `name`, or the older `title` when `name` is absent. An empty `name`
// stays empty; a value that is not a text names nothing.
QString serviceName(const firestore::Map& service) {
    for (const char* key : {"name", "title"}) {
        const auto it = service.find(QString::fromLatin1(key));
        // Null counts as absent: {name: null, title: "Cut"} gives "Cut", but {name: 5, title:
        // "Cut"} gives an empty string without trying the title.
        if (it == service.end() || it->second.isNull()) continue;
        return it->second.isString() ? it->second.toString() : QString();
    }
    return {};
}

// An empty array sets no order, so it counts the same as a missing field.
bool hasMemberPriority(const firestore::Map& service) {
    const auto it = service.find(QStringLiteral("memberPriority"));
    return it != service.end() && it->second.isArray() && !it->second.toArray().empty();
}

// Two active members share a named service while no service orders its members yet: the owner
// should set who is booked first.
bool shouldClassifyEmployees(const SalonModel& salon, const QList<TeamMemberModel>& team) {
    const QList<firestore::Map>& services = salon.services();
    // One ordered service is enough to drop the suggestion for the whole salon, even if other
    // shared services have no order.
    if (std::any_of(services.begin(), services.end(), &hasMemberPriority)) return false;
    return std::any_of(services.begin(), services.end(), [&](const firestore::Map& service) {
        const QString name = serviceName(service);
        if (name.isEmpty()) return false;
        // Inactive members do not count: if two members are assigned "Cut" and one of them is
        // inactive, the count is 1 and the service asks for no ordering.
        const auto sharing = std::count_if(team.begin(), team.end(), [&](const TeamMemberModel& member) {
            return member.isActive() && member.assignedServiceNames().contains(name);
        });
        return sharing >= 2;
    });
}

// A missing field or one that is not a boolean counts as off, so the text "true" would leave the
// setup task on the list.
bool googleReviewEnabled(const SalonModel& salon) {
    const auto it = salon.googleReviewReward().find(QStringLiteral("enabled"));
    return it != salon.googleReviewReward().end() && it->second.isBool() && it->second.toBool();
}

QList<SetupTask> setupTasks(state::Ref& ref) {
    const std::optional<SalonModel> salon = followOrEmpty(ref, ownerSalonProvider);
    // Returning here leaves the three lists below unread, so they are followed only once there is
    // a salon.
    if (!salon) return {};
    const QList<PromotionModel> promotions = followOrEmpty(ref, ownerPromotionsProvider);
    const QList<ProductModel> products = followOrEmpty(ref, ownerProductsProvider);
    const QList<TeamMemberModel> team = followOrEmpty(ref, ownerTeamProvider);

    // The flag says only that the feature still needs setting up; dismissal is checked afterwards
    // for every key alike. The image task stays until there are three images, so a salon with two
    // still gets it.
    const std::pair<SetupTaskKey, bool> shown[] = {
        {SetupTaskKey::googleReview, !googleReviewEnabled(*salon)},
        {SetupTaskKey::firstPromo, promotions.isEmpty()},
        {SetupTaskKey::firstProduct, products.isEmpty()},
        {SetupTaskKey::firstPack, salon->servicePacks().isEmpty()},
        {SetupTaskKey::salonImages, salon->images().size() < 3},
        {SetupTaskKey::team, team.isEmpty()},
        {SetupTaskKey::classifyEmployees, shouldClassifyEmployees(*salon, team)},
        {SetupTaskKey::loyalty, !salon->rewardPointsEnabled()},
        {SetupTaskKey::smartPromotions, !salon->aiPromosEnabled()},
    };
    QList<SetupTask> tasks;
    for (const auto& [key, show] : shown) {
        // Dismissals are kept on the salon as key names, so changing what setupTaskKeyName returns
        // for a key would bring its dismissed task back.
        if (show && !salon->dismissedSetupTasks().contains(setupTaskKeyName(key))) tasks.append(SetupTask::of(key));
    }
    // A stable sort keeps tasks with equal order numbers in the sequence of the table above.
    std::stable_sort(tasks.begin(), tasks.end(),
                     [](const SetupTask& a, const SetupTask& b) { return a.order() < b.order(); });
    return tasks;
}

QList<OwnerTask> ownerTasks(state::Ref& ref) {
    // Four of the counts are plain values that already absorb loading and failure. The rewards
    // count is a stream, so its missing value has to be turned into 0 here.
    const std::pair<OwnerTaskType, int> counts[] = {
        {OwnerTaskType::messages, ref.watch(unreadMessagesCountProvider)},
        {OwnerTaskType::pendingOrders, ref.watch(pendingOrdersCountProvider)},
        {OwnerTaskType::ordersToDeliver, ref.watch(ordersToDeliverCountProvider)},
        {OwnerTaskType::pendingRewards, followOrEmpty(ref, pendingRewardsCountProvider)},
        {OwnerTaskType::lowStock, ref.watch(lowStockCountProvider)},
    };
    QList<OwnerTask> tasks;
    for (const auto& [type, count] : counts) {
        if (count <= 0) continue;
        // A lower number comes first. Both kinds of order share priority 2, so their sequence
        // comes from the counts table and holds only because the sort below is stable.
        int priority = 1;
        switch (type) {
        case OwnerTaskType::messages: priority = 1; break;
        case OwnerTaskType::pendingOrders:
        case OwnerTaskType::ordersToDeliver: priority = 2; break;
        case OwnerTaskType::pendingRewards: priority = 5; break;
        case OwnerTaskType::lowStock: priority = 6; break;
        }
        tasks.append(OwnerTask(type, count, priority));
    }
    std::stable_sort(tasks.begin(), tasks.end(),
                     [](const OwnerTask& a, const OwnerTask& b) { return a.priority() < b.priority(); });
    return tasks;
}

}  // namespace

const state::Provider<int> unreadMessagesCountProvider([](state::Ref& ref) {
    int unread = 0;
    for (const ConversationModel& c : followOrEmpty(ref, ownerConversationsProvider)) unread += c.unreadByOwner();
    return unread;
});

const state::Provider<int> pendingOrdersCountProvider([](state::Ref& ref) {
    const QList<OrderModel> orders = followOrEmpty(ref, ownerOrdersProvider);
    // A card order still unpaid is not the owner's to handle yet.
    return int(std::count_if(orders.begin(), orders.end(), [](const OrderModel& o) {
        return isPending(o) && (o.paymentMethod() != PaymentMethod::card || isPaid(o));
    }));
});

const state::Provider<int> ordersToDeliverCountProvider([](state::Ref& ref) {
    const QList<OrderModel> orders = followOrEmpty(ref, ownerOrdersProvider);
    return int(std::count_if(orders.begin(), orders.end(), [](const OrderModel& o) {
        // An order for delivery that is pending and paid is counted here and in
        // pendingOrdersCountProvider, so it adds to two tasks. Once confirmed it counts only here.
        return o.deliveryMethod() == DeliveryMethod::delivery &&
               (o.status() == OrderStatus::confirmed || (isPending(o) && isPaid(o)));
    }));
});

const state::StreamProvider<int> pendingRewardsCountProvider([](state::Ref& ref) {
    return salonStream<int>(ref, [](const DatabaseService& db, const SalonModel& salon) {
        // The number is the size of each delivered list, so it follows the live query without a
        // separate count request.
        return db.getPendingReviewRewards(salon.id()).map([](const QList<ReviewRewardModel>& r) {
            return int(r.size());
        });
    });
});

const state::Provider<int> lowStockCountProvider([](state::Ref& ref) {
    const QList<InventoryModel> items = followOrEmpty(ref, ownerInventoryProvider);
    return int(std::count_if(items.begin(), items.end(), &isLowStock));
});

const state::Provider<QList<OwnerTask>> ownerTasksProvider(&ownerTasks);
const state::Provider<QList<SetupTask>> setupTasksProvider(&setupTasks);
