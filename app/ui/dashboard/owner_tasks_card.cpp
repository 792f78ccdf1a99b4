#include "app/ui/dashboard/owner_tasks_card.h"

#include "app/core/providers/owner_tasks_providers.h"
#include "app/core/services/app_localizations.h"

namespace {

QString objectNameOf(OwnerTaskType type) {
    switch (type) {
    case OwnerTaskType::messages: return QStringLiteral("taskTile-messages");
    case OwnerTaskType::pendingOrders: return QStringLiteral("taskTile-pendingOrders");
    case OwnerTaskType::ordersToDeliver: return QStringLiteral("taskTile-ordersToDeliver");
    case OwnerTaskType::pendingRewards: return QStringLiteral("taskTile-pendingRewards");
    case OwnerTaskType::lowStock: return QStringLiteral("taskTile-lowStock");
    }
    Q_UNREACHABLE();
}

DashboardTileMeta tile(int count, MaterialIcon icon, QRgb accent, QRgb background, const char* titleKey,
                       const char* title, const char* descriptionKey, const char* description, ShellSection section) {
    // The count goes into the translated title as well as into the French one.
    QString shownTitle = AppLocalizations::text(QString::fromLatin1(titleKey), QString::fromUtf8(title));
    shownTitle.replace(QStringLiteral("{count}"), QString::number(count));
    return DashboardTileMeta{icon,
                             QColor::fromRgb(accent),
                             QColor::fromRgb(background),
                             shownTitle,
                             AppLocalizations::text(QString::fromLatin1(descriptionKey), QString::fromUtf8(description)),
                             section};
}

}  // namespace

OwnerTasksCard::OwnerTasksCard(state::Container& container, QWidget* parent)
    : DashboardListCard(container,
                        Look{AppLocalizations::text(QStringLiteral("owner_tasks_title"), QStringLiteral("Tâches à faire")),
                             MaterialIcon::bolt, QColor(0xD9, 0x77, 0x06), QColor(0xFE, 0xF3, 0xC7),
                             QColor(0x55, 0x81, 0x48), kPreferenceKey},
                        parent) {
    setObjectName(QStringLiteral("ownerTasksCard"));
    watcher().watch(ownerTasksProvider, [this](const QList<OwnerTask>& tasks) {
        QList<DashboardTile*> tiles;
        for (const OwnerTask& task : tasks) {
            auto* line = new DashboardTile(meta(task));
            line->setObjectName(objectNameOf(task.type()));
            tiles << line;
        }
        setTiles(tiles);
    });
}

DashboardTileMeta OwnerTasksCard::meta(const OwnerTask& task) {
    const int n = task.count();
    switch (task.type()) {
    case OwnerTaskType::messages:
        return tile(n, MaterialIcon::chatBubbleOutline, 0xFF2563EB, 0xFFDBEAFE, "owner_tasks_messages_title",
                    "{count} message(s) non lu(s)", "owner_tasks_messages_sub",
                    "Messages clients et demandes personnalisées", ShellSection::messages);
    case OwnerTaskType::pendingOrders:
        return tile(n, MaterialIcon::shoppingBag, 0xFF16A34A, 0xFFDCFCE7, "owner_tasks_orders_title",
                    "{count} commande(s) à confirmer", "owner_tasks_orders_sub", "Boutique — attente validation",
                    ShellSection::shop);
    case OwnerTaskType::ordersToDeliver:
        return tile(n, MaterialIcon::localShipping, 0xFF0EA5E9, 0xFFE0F2FE, "owner_tasks_orders_to_deliver_title",
                    "{count} commande(s) à livrer", "owner_tasks_orders_to_deliver_sub",
                    "Boutique — confirmées, en attente d'expédition", ShellSection::shop);
    case OwnerTaskType::pendingRewards:
        return tile(n, MaterialIcon::starOutline, 0xFFCA8A04, 0xFFFEF9C3, "owner_tasks_rewards_title",
                    "{count} avis Google à valider", "owner_tasks_rewards_sub", "Clients en attente de leur code promo",
                    ShellSection::promotions);
    case OwnerTaskType::lowStock:
        return tile(n, MaterialIcon::inventory2, 0xFFEA580C, 0xFFFFEDD5, "owner_tasks_stock_title",
                    "{count} produit(s) en stock faible", "owner_tasks_stock_sub", "Réapprovisionnement conseillé",
                    ShellSection::stock);
    }
    Q_UNREACHABLE();
}
