/*
 * Shows the owner's waiting tasks as card lines, each with its count in the title. setTasks()
 * stores the list and showLines() turns it into new tiles, using meta() for the look, words and
 * target section and objectNameOf() for the widget name. Both switch on the task's type, so a new
 * type needs a case in each.
 */
#include "app/ui/dashboard/owner_tasks_card.h"

#include "app/core/services/translate.h"

namespace {

// The name depends on the type alone, so it stays the same whatever the count or the language.
QString objectNameOf(OwnerTaskType type) {
    switch (type) {
    case OwnerTaskType::messages: return QStringLiteral("taskTile-messages");
    case OwnerTaskType::pendingOrders: return QStringLiteral("taskTile-pendingOrders");
    case OwnerTaskType::ordersToDeliver: return QStringLiteral("taskTile-ordersToDeliver");
    case OwnerTaskType::pendingRewards: return QStringLiteral("taskTile-pendingRewards");
    case OwnerTaskType::lowStock: return QStringLiteral("taskTile-lowStock");
    }
    // Undefined behaviour if reached: each type has to return above.
    Q_UNREACHABLE();
}

// The count fills the "count" placeholder of the title, while the description is translated
// without one. QString::number() writes plain digits with no grouping, so 1200 becomes "1200".
DashboardTileMeta tile(int count, MaterialIcon icon, QRgb accent, QRgb background, const char* titleKey,
                       const char* descriptionKey, ShellSection section) {
    return DashboardTileMeta{icon,
                             QColor::fromRgb(accent),
                             QColor::fromRgb(background),
                             i18n::tr(titleKey, {{QStringLiteral("count"), QString::number(count)}}),
                             i18n::tr(descriptionKey),
                             section};
}

}  // namespace

OwnerTasksCard::OwnerTasksCard(QWidget* parent)
    : DashboardListCard(Look{i18n::key("owner_tasks_title"), MaterialIcon::bolt, QColor(0xD9, 0x77, 0x06),
                             QColor(0xFE, 0xF3, 0xC7), QColor(0x55, 0x81, 0x48)},
                        parent) {
    setObjectName(QStringLiteral("ownerTasksCard"));
}

// The new list takes the place of the old one, and the lines are rebuilt even when the tasks are
// equal.
void OwnerTasksCard::setTasks(const QList<OwnerTask>& tasks) {
    m_tasks = tasks;
    showLines();
}

// Tiles are made anew from m_tasks and keep its order. They are passed on in one call, so the card
// gets the full set rather than single changes.
void OwnerTasksCard::showLines() {
    QList<DashboardTile*> tiles;
    for (const OwnerTask& task : m_tasks) {
        auto* line = new DashboardTile(meta(task));
        line->setObjectName(objectNameOf(task.type()));
        tiles << line;
    }
    setTiles(tiles);
}

// Static, and dependent on the task and the current translation alone. The count is not tested: a
// task with count 0 would still get a line showing 0, so leaving it out is up to whoever fills the
// list.
DashboardTileMeta OwnerTasksCard::meta(const OwnerTask& task) {
    const int n = task.count();
    switch (task.type()) {
    case OwnerTaskType::messages:
        return tile(n, MaterialIcon::chatBubbleOutline, 0xFF2563EB, 0xFFDBEAFE,
                    i18n::key("owner_tasks_messages_title"),
                    i18n::key("owner_tasks_messages_sub"), ShellSection::messages);
    case OwnerTaskType::pendingOrders:
        return tile(n, MaterialIcon::shoppingBag, 0xFF16A34A, 0xFFDCFCE7,
                    i18n::key("owner_tasks_orders_title"), i18n::key("owner_tasks_orders_sub"), ShellSection::shop);
    case OwnerTaskType::ordersToDeliver:
        return tile(n, MaterialIcon::localShipping, 0xFF0EA5E9, 0xFFE0F2FE,
                    i18n::key("owner_tasks_orders_to_deliver_title"),
                    i18n::key("owner_tasks_orders_to_deliver_sub"), ShellSection::shop);
    case OwnerTaskType::pendingRewards:
        return tile(n, MaterialIcon::starOutline, 0xFFCA8A04, 0xFFFEF9C3,
                    i18n::key("owner_tasks_rewards_title"),
                    i18n::key("owner_tasks_rewards_sub"), ShellSection::promotions);
    case OwnerTaskType::lowStock:
        return tile(n, MaterialIcon::inventory2, 0xFFEA580C, 0xFFFFEDD5,
                    i18n::key("owner_tasks_stock_title"), i18n::key("owner_tasks_stock_sub"), ShellSection::stock);
    }
    Q_UNREACHABLE();
}
