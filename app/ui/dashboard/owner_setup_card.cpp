/*
 * Builds one tile for each set-up task and hands the whole set to the base card. setTasks() keeps
 * the list, then showLines() asks makeTile() for each line, and makeTile() takes icon, colours,
 * words and target section from meta(). A click on a line's dismiss button emits a signal and
 * changes nothing here: the line stays until setTasks() brings a list without that task.
 */
#include "app/ui/dashboard/owner_setup_card.h"

#include "app/core/services/translate.h"
#include "app/ui/kit/line_icons.h"
#include "app/ui/theme/app_colors.h"

#include <QToolButton>

namespace {

// The keys are translated during this call, so the texts are in the language of that moment and a
// tile made earlier keeps its old words. QColor::fromRgb() ignores the alpha byte: 0xFFCA8A04
// gives the opaque colour 202, 138, 4.
DashboardTileMeta tile(MaterialIcon icon, QRgb accent, QRgb background, const char* titleKey,
                       const char* descriptionKey, ShellSection section) {
    return DashboardTileMeta{icon,        QColor::fromRgb(accent),    QColor::fromRgb(background),
                             i18n::tr(titleKey), i18n::tr(descriptionKey), section};
}

}  // namespace

OwnerSetupCard::OwnerSetupCard(QWidget* parent)
    : DashboardListCard(Look{i18n::key("owner_setup_title"), MaterialIcon::rocketLaunch, QColor(0x25, 0x63, 0xEB),
                             QColor(0xDB, 0xEA, 0xFE), QColor(0x25, 0x63, 0xEB)},
                        parent) {
    setObjectName(QStringLiteral("ownerSetupCard"));
}

// Replaces the list as a whole. An empty list is passed on as an empty set of tiles.
void OwnerSetupCard::setTasks(const QList<SetupTask>& tasks) {
    m_tasks = tasks;
    showLines();
}

// Makes new tiles at each call, in the order of m_tasks, which is why the tasks are kept as a
// member.
void OwnerSetupCard::showLines() {
    QList<DashboardTile*> tiles;
    for (const SetupTask& task : m_tasks) tiles << makeTile(task);
    setTiles(tiles);
}

// The switch has no default, so a compiler can warn when a new key lacks its case. Several keys
// may share a section: firstPack and classifyEmployees both lead to services.
DashboardTileMeta OwnerSetupCard::meta(SetupTaskKey key) {
    using S = SetupTaskKey;
    switch (key) {
    case S::googleReview:
        return tile(MaterialIcon::starOutline, 0xFFCA8A04, 0xFFFEF9C3, i18n::key("owner_setup_google_title"),
                    i18n::key("owner_setup_google_sub"), ShellSection::promotions);
    case S::firstPromo:
        return tile(MaterialIcon::localOffer, 0xFFDB2777, 0xFFFCE7F3, i18n::key("owner_setup_promo_title"),
                    i18n::key("owner_setup_promo_sub"), ShellSection::promotions);
    case S::firstProduct:
        return tile(MaterialIcon::shoppingBag, 0xFF16A34A, 0xFFDCFCE7, i18n::key("owner_setup_product_title"),
                    i18n::key("owner_setup_product_sub"), ShellSection::shop);
    case S::firstPack:
        return tile(MaterialIcon::inventory2, 0xFF0D9488, 0xFFCCFBF1, i18n::key("owner_setup_pack_title"),
                    i18n::key("owner_setup_pack_sub"), ShellSection::services);
    case S::salonImages:
        return tile(MaterialIcon::photoLibrary, 0xFF7C3AED, 0xFFEDE9FE, i18n::key("owner_setup_images_title"),
                    i18n::key("owner_setup_images_sub"), ShellSection::salon);
    case S::team:
        return tile(MaterialIcon::groups, 0xFF0891B2, 0xFFCFFAFE, i18n::key("owner_setup_team_title"),
                    i18n::key("owner_setup_team_sub"), ShellSection::team);
    case S::loyalty:
        return tile(MaterialIcon::cardGiftcard, 0xFFEA580C, 0xFFFFEDD5, i18n::key("owner_setup_loyalty_title"),
                    i18n::key("owner_setup_loyalty_sub"), ShellSection::promotions);
    case S::smartPromotions:
        return tile(MaterialIcon::autoAwesome, 0xFF6366F1, 0xFFE0E7FF, i18n::key("owner_setup_smart_title"),
                    i18n::key("owner_setup_smart_sub"), ShellSection::promotions);
    case S::classifyEmployees:
        return tile(MaterialIcon::leaderboard, 0xFF0EA5E9, 0xFFE0F2FE, i18n::key("owner_setup_classify_title"),
                    i18n::key("owner_setup_classify_sub"), ShellSection::services);
    }
    // Reaching this point is undefined behaviour, so each SetupTaskKey value needs a case that
    // returns above.
    Q_UNREACHABLE();
}

DashboardTile* OwnerSetupCard::makeTile(const SetupTask& task) {
    auto* tile = new DashboardTile(meta(task.key()));
    tile->setObjectName(QStringLiteral("setupTile-") + setupTaskKeyName(task.key()));
    auto* dismissButton = new QToolButton;
    // The same name on every line: a particular button is found through its tile, whose name
    // carries the task's key.
    dismissButton->setObjectName(QStringLiteral("dismissButton"));
    dismissButton->setToolTip(i18n::tr("owner_setup_dismiss"));
    dismissButton->setIcon(lineIcon(LineGlyph::Close, AppColors::textMuted, 16));
    dismissButton->setIconSize(QSize(16, 16));
    dismissButton->setAutoRaise(true);
    dismissButton->setCursor(Qt::PointingHandCursor);
    // The lambda runs long after the task reference has gone, so it captures a copy of the key.
    const SetupTaskKey key = task.key();
    connect(dismissButton, &QToolButton::clicked, this, [this, key] { emit dismissRequested(key); });
    tile->addButton(dismissButton);
    return tile;
}
