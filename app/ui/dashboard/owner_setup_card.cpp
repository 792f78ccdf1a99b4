#include "app/ui/dashboard/owner_setup_card.h"

#include "app/core/providers/owner_tasks_providers.h"
#include "app/core/providers/salon_providers.h"
#include "app/core/services/app_localizations.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/kit/line_icons.h"
#include "platform/state/container.h"

#include <QPointer>
#include <QToolButton>

namespace {

DashboardTileMeta tile(MaterialIcon icon, QRgb accent, QRgb background, const char* titleKey, const char* title,
                       const char* descriptionKey, const char* description, ShellSection section) {
    return DashboardTileMeta{icon,
                             QColor::fromRgb(accent),
                             QColor::fromRgb(background),
                             AppLocalizations::text(QString::fromLatin1(titleKey), QString::fromUtf8(title)),
                             AppLocalizations::text(QString::fromLatin1(descriptionKey), QString::fromUtf8(description)),
                             section};
}

}  // namespace

OwnerSetupCard::OwnerSetupCard(state::Container& container, QWidget* parent)
    : DashboardListCard(container,
                        Look{AppLocalizations::text(QStringLiteral("owner_setup_title"),
                                                    QStringLiteral("Configurer votre salon")),
                             MaterialIcon::rocketLaunch, QColor(0x25, 0x63, 0xEB), QColor(0xDB, 0xEA, 0xFE),
                             QColor(0x25, 0x63, 0xEB), kPreferenceKey},
                        parent) {
    setObjectName(QStringLiteral("ownerSetupCard"));
    watcher().watch(setupTasksProvider, [this](const QList<SetupTask>& tasks) {
        QList<DashboardTile*> tiles;
        for (const SetupTask& task : tasks) tiles << makeTile(task);
        setTiles(tiles);
    });
}

DashboardTileMeta OwnerSetupCard::meta(SetupTaskKey key) {
    using S = SetupTaskKey;
    switch (key) {
    case S::googleReview:
        return tile(MaterialIcon::starOutline, 0xFFCA8A04, 0xFFFEF9C3, "owner_setup_google_title",
                    "Activer les récompenses avis Google", "owner_setup_google_sub",
                    "Obtenez plus d'avis en offrant une réduction", ShellSection::promotions);
    case S::firstPromo:
        return tile(MaterialIcon::localOffer, 0xFFDB2777, 0xFFFCE7F3, "owner_setup_promo_title",
                    "Créer votre première promo", "owner_setup_promo_sub", "Attirez de nouveaux clients avec une offre",
                    ShellSection::promotions);
    case S::firstProduct:
        return tile(MaterialIcon::shoppingBag, 0xFF16A34A, 0xFFDCFCE7, "owner_setup_product_title",
                    "Ajouter vos premiers produits", "owner_setup_product_sub", "Vendez via votre boutique",
                    ShellSection::shop);
    case S::firstPack:
        return tile(MaterialIcon::inventory2, 0xFF0D9488, 0xFFCCFBF1, "owner_setup_pack_title",
                    "Créer votre premier pack", "owner_setup_pack_sub", "Regroupez des prestations à prix réduit",
                    ShellSection::services);
    case S::salonImages:
        return tile(MaterialIcon::photoLibrary, 0xFF7C3AED, 0xFFEDE9FE, "owner_setup_images_title",
                    "Ajouter des photos de votre salon", "owner_setup_images_sub", "Au moins 3 photos recommandées",
                    ShellSection::salon);
    case S::team:
        return tile(MaterialIcon::groups, 0xFF0891B2, 0xFFCFFAFE, "owner_setup_team_title",
                    "Ajouter des membres à votre équipe", "owner_setup_team_sub",
                    "Permettez à vos collaborateurs d'accéder à l'app", ShellSection::team);
    case S::loyalty:
        return tile(MaterialIcon::cardGiftcard, 0xFFEA580C, 0xFFFFEDD5, "owner_setup_loyalty_title",
                    "Activer la fidélité", "owner_setup_loyalty_sub", "Fidélisez vos clients avec des points",
                    ShellSection::promotions);
    case S::smartPromotions:
        return tile(MaterialIcon::autoAwesome, 0xFF6366F1, 0xFFE0E7FF, "owner_setup_smart_title",
                    "Activer les Réductions intelligentes", "owner_setup_smart_sub",
                    "L'IA crée des promos ciblées automatiquement", ShellSection::promotions);
    case S::classifyEmployees:
        return tile(MaterialIcon::leaderboard, 0xFF0EA5E9, 0xFFE0F2FE, "owner_setup_classify_title",
                    "Classez vos employés par prestation", "owner_setup_classify_sub",
                    "Définissez l'ordre de priorité pour l'attribution auto", ShellSection::services);
    }
    Q_UNREACHABLE();
}

DashboardTile* OwnerSetupCard::makeTile(const SetupTask& task) {
    auto* tile = new DashboardTile(meta(task.key()));
    tile->setObjectName(QStringLiteral("setupTile-") + setupTaskKeyName(task.key()));
    auto* dismissButton = new QToolButton;
    dismissButton->setObjectName(QStringLiteral("dismissButton"));
    dismissButton->setToolTip(AppLocalizations::text(QStringLiteral("owner_setup_dismiss"), QStringLiteral("Masquer")));
    dismissButton->setIcon(lineIcon(LineGlyph::Close, AppColors::textMuted, 16));
    dismissButton->setIconSize(QSize(16, 16));
    dismissButton->setAutoRaise(true);
    dismissButton->setCursor(Qt::PointingHandCursor);
    const SetupTaskKey key = task.key();
    connect(dismissButton, &QToolButton::clicked, this, [this, key] { dismiss(key); });
    tile->addButton(dismissButton);
    return tile;
}

QCoro::Task<> OwnerSetupCard::dismiss(SetupTaskKey key) {
    const std::optional<SalonModel> salon = container().read(ownerSalonProvider).valueOr(std::nullopt);
    if (!salon) co_return;
    try {
        QCoro::Task<> writing = dismissSetupTask(salon->id(), key);
        co_await std::move(writing);
    } catch (const std::exception&) {
        // Nothing is said: the line stays, and the owner may dismiss it again.
    }
    // The line goes when the salon's document brings the new list.
}
