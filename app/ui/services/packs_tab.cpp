/*
 * Shows the salon's packs as a scrolling column of cards, or an empty state when there are none.
 * setSalon() stores the packs and the currency and calls rebuild() only when one of them changed;
 * retranslate() calls it regardless, since the texts are fetched while the cards are built.
 * rebuild() throws the old cards away and makes one per pack, and each card's buttons hand that
 * pack to the callbacks given at construction.
 */
#include "app/ui/services/packs_tab.h"

#include "app/core/models/service_pack.h"
#include "app/core/services/translate.h"
#include "app/core/utils/currency_helper.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/elided_label.h"
#include "app/ui/services/catalogue_look.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// In pixels, measured in the font of the services label.
constexpr int kLongestServiceName = 280;

// Builds one card from the pack as it is now. Nothing in it updates later, so a changed pack needs
// a new card.
QWidget* packCard(const ServicePack& pack, const QString& currency, const std::function<void()>& onEdit,
                  const std::function<void()>& onDelete) {
    CardFrame* card = CatalogueLook::card(QStringLiteral("packCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(18, 12, 10, 16);
    column->setSpacing(8);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    titleRow->addWidget(CatalogueLook::badge(i18n::tr("pack_badge"), Qt::white, AppColors::brand,
                                             QStringLiteral("packBadge")));
    // A pack without a name shows the badge's text as its title, so the row is never blank.
    const QString name = pack.name().isEmpty() ? i18n::tr("pack_badge") : pack.name();
    titleRow->addWidget(
        makeElidedLabel(name, AppFonts::text(15, QFont::DemiBold), AppColors::textStrong, QStringLiteral("packName")),
        1);
    QToolButton* edit = CatalogueLook::iconButton(MaterialIcon::edit, AppColors::textSecondary, i18n::tr("pack_edit"),
                                                  QStringLiteral("editPack"));
    QToolButton* remove = CatalogueLook::iconButton(MaterialIcon::deleteOutline, AppColors::danger,
                                                    i18n::tr("common_delete"), QStringLiteral("deletePack"));
    // The card is the context of both connections, so they end when rebuild() clears it.
    QObject::connect(edit, &QToolButton::clicked, card, onEdit);
    QObject::connect(remove, &QToolButton::clicked, card, onDelete);
    titleRow->addWidget(edit);
    titleRow->addWidget(remove);
    column->addLayout(titleRow);

    // The names wrap over lines; one too long for any line is cut.
    const QFont servicesFont = AppFonts::text(13);
    QStringList names;
    // Each name is cut on its own before joining: word wrap breaks at spaces, so a single long
    // word would otherwise widen the label and its card.
    for (const QString& service : pack.services())
        names << QFontMetrics(servicesFont).elidedText(service, Qt::ElideRight, kLongestServiceName);
    auto* services = makeLabel(names.join(QStringLiteral(" · ")), servicesFont, AppColors::textSecondary,
                               QStringLiteral("packServices"));
    services->setWordWrap(true);
    column->addWidget(services);

    auto* priceRow = new QHBoxLayout;
    priceRow->setSpacing(10);
    // The struck price and the discount badge depend on the same number, so they appear together
    // or not at all; at zero or below the row holds just the pack's price.
    const int discount = pack.discountPercent();
    if (discount > 0) {
        QFont struck = AppFonts::text(13);
        struck.setStrikeOut(true);
        priceRow->addWidget(makeLabel(CurrencyHelper::format(pack.originalPrice(), currency), struck,
                                      AppColors::textMuted, QStringLiteral("packOriginalPrice")));
    }
    priceRow->addWidget(makeLabel(CurrencyHelper::format(pack.price(), currency), AppFonts::text(16, QFont::Bold),
                                  AppColors::brand, QStringLiteral("packPrice")));
    // With a discount of 20 the badge reads "-20%"; the last percent sign is no placeholder, as no
    // digit follows it.
    if (discount > 0)
        priceRow->addWidget(CatalogueLook::badge(QStringLiteral("-%1%").arg(discount), AppColors::brand,
                                                 AppColors::brandPale, QStringLiteral("packDiscount")));
    priceRow->addStretch(1);
    column->addLayout(priceRow);
    return card;
}

}  // namespace

PacksTab::PacksTab(Action onEdit, Action onDelete, QWidget* parent)
    : QWidget(parent), m_onEdit(std::move(onEdit)), m_onDelete(std::move(onDelete)) {
    setObjectName(QStringLiteral("packsTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The text stays empty here because rebuild() sets it in the current language.
    m_empty = CatalogueLook::emptyState(MaterialIcon::inventory2, QString(), QStringLiteral("noPacks"));
    column->addWidget(m_empty, 1);
    QScrollArea* scroll = CatalogueLook::scrollArea(Qt::Vertical);
    m_list = scroll;
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("packList"));
    auto* listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(0, 0, 4, 8);
    m_cards = new QVBoxLayout;
    m_cards->setSpacing(10);
    listColumn->addLayout(m_cards);
    listColumn->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
    // Comes last because rebuild() uses the empty state, the list and the card column. No packs
    // are held yet, so the tab starts on its empty state.
    rebuild();
}

void PacksTab::setSalon(const SalonModel& salon) {
    // The currency is compared too, since the cards show formatted prices that would go stale if
    // it alone changed.
    if (salon.servicePacks() == m_packs && salon.currency() == m_currency) return;
    m_packs = salon.servicePacks();
    m_currency = salon.currency();
    rebuild();
}

void PacksTab::retranslate() { rebuild(); }

void PacksTab::rebuild() {
    // The label is found by its object name, which must match the one emptyState() gives it.
    m_empty->findChild<QLabel*>(QStringLiteral("emptyText"))->setText(i18n::tr("packs_empty"));
    m_empty->setVisible(m_packs.isEmpty());
    m_list->setVisible(!m_packs.isEmpty());
    CatalogueLook::clear(m_cards);
    // The callbacks capture their own copy of the pack, so they stay valid after the loop and
    // after setSalon() replaces the list.
    for (const firestore::Map& pack : m_packs)
        m_cards->addWidget(packCard(
            ServicePack(pack), m_currency, [this, pack] { m_onEdit(pack); }, [this, pack] { m_onDelete(pack); }));
}
