/*
 * Shows a salon's services as cards under a row of filter chips, or an empty state when the salon
 * has none. The constructor builds the fixed frame once, and later changes go through rebuild,
 * which refills the chips and then the cards from m_services, m_currency and m_filter. New salon
 * data, a chip click and a language change each update what they own and then take that same path.
 * A click on a card's edit or delete button hands that service's map to the callback given at
 * construction, and the tab itself changes no service.
 */
#include "app/ui/services/services_tab.h"

#include "app/core/models/service_entry.h"
#include "app/core/services/translate.h"
#include "app/core/utils/currency_helper.h"
#include "app/ui/kit/chip.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/elided_label.h"
#include "app/ui/kit/flow_layout.h"
#include "app/ui/services/catalogue_look.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One service: its name and options badge, its category, duration and price, its members.
QWidget* serviceCard(const ServiceEntry& service, const QString& currency, const std::function<void()>& onEdit,
                     const std::function<void()>& onDelete) {
    CardFrame* card = CatalogueLook::card(QStringLiteral("serviceCard"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(18, 14, 10, 14);
    row->setSpacing(12);
    auto* column = new QVBoxLayout;
    column->setSpacing(8);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    // A service without a name shows the translated generic word, so its card never has a blank
    // title.
    const QString name = service.name().isEmpty() ? i18n::tr("common_service") : service.name();
    titleRow->addWidget(makeElidedLabel(name, AppFonts::text(15, QFont::DemiBold), AppColors::textStrong,
                                        QStringLiteral("serviceName")));
    if (service.isComplex())
        titleRow->addWidget(CatalogueLook::badge(i18n::tr("salon_options"), AppColors::brand, AppColors::brandPale,
                                                 QStringLiteral("optionsBadge")));
    // The stretch takes the spare width, which keeps the badge next to the name instead of at the
    // far edge.
    titleRow->addStretch(1);
    column->addLayout(titleRow);

    auto* details = new QHBoxLayout;
    details->setSpacing(10);
    // An empty category gets no badge, so the row then starts with the duration.
    if (!service.category().isEmpty())
        details->addWidget(CatalogueLook::badge(service.category(), AppColors::textSecondary, AppColors::hover,
                                                QStringLiteral("categoryBadge")));
    details->addWidget(makeLabel(i18n::tr("common_n_min", {{"n", QString::number(service.duration())}}),
                                 AppFonts::text(13), AppColors::textSecondary, QStringLiteral("serviceDuration")));
    details->addWidget(makeLabel(CurrencyHelper::format(service.price(), currency), AppFonts::text(13, QFont::DemiBold),
                                 AppColors::brand, QStringLiteral("servicePrice")));
    details->addStretch(1);
    column->addLayout(details);

    // Without assigned members no holder is added at all, so the card keeps no blank row or extra
    // spacing under the price. The holder is needed because the wrapping layout must sit on a
    // widget of its own.
    const QStringList members = service.assignedMembers();
    if (!members.isEmpty()) {
        auto* holder = new QWidget;
        auto* flow = new FlowLayout(holder, 6, 6);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const QString& member : members)
            flow->addWidget(CatalogueLook::badge(QStringLiteral("👤 ") + member, AppColors::brandInk,
                                                 AppColors::brandTint, QStringLiteral("memberChip")));
        column->addWidget(holder);
    }
    // The stretch factor of 1 gives the text column the remaining width, while the two buttons
    // stay at their own size in the top corner.
    row->addLayout(column, 1);

    QToolButton* edit = CatalogueLook::iconButton(MaterialIcon::edit, AppColors::textSecondary,
                                                  i18n::tr("salon_edit_service"), QStringLiteral("editService"));
    QToolButton* remove = CatalogueLook::iconButton(MaterialIcon::deleteOutline, AppColors::danger,
                                                    i18n::tr("common_delete"), QStringLiteral("deleteService"));
    // The card is the context object, so both connections end when the card is destroyed. Each
    // connection keeps its own copy of the handler, so the references passed in need not outlive
    // this call.
    QObject::connect(edit, &QToolButton::clicked, card, onEdit);
    QObject::connect(remove, &QToolButton::clicked, card, onDelete);
    row->addWidget(edit, 0, Qt::AlignTop);
    row->addWidget(remove, 0, Qt::AlignTop);
    return card;
}

}  // namespace

ServicesTab::ServicesTab(Action onEdit, Action onDelete, QWidget* parent)
    : QWidget(parent), m_onEdit(std::move(onEdit)), m_onDelete(std::move(onDelete)) {
    setObjectName(QStringLiteral("servicesTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    // Created without text; rebuild writes the message, so that it follows the language.
    m_empty = CatalogueLook::emptyState(MaterialIcon::contentCut, QString(), QStringLiteral("noServices"));
    column->addWidget(m_empty, 1);

    m_chipScroll = CatalogueLook::scrollArea(Qt::Horizontal);
    m_chipScroll->setObjectName(QStringLiteral("serviceChips"));
    auto* chipHolder = new QWidget;
    m_chips = new QHBoxLayout(chipHolder);
    m_chips->setContentsMargins(0, 0, 0, 0);
    m_chips->setSpacing(8);
    // Qt needs the holder's layout in place before setWidget, which also makes the scroll area the
    // holder's owner.
    m_chipScroll->setWidget(chipHolder);
    // The height is fixed here, before any chip exists, and is not computed again. Chips added
    // later therefore leave the strip's height as it is.
    m_chipScroll->setFixedHeight(chipHolder->sizeHint().height() + 40);
    column->addWidget(m_chipScroll);

    m_listScroll = CatalogueLook::scrollArea(Qt::Vertical);
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("serviceList"));
    auto* listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(0, 0, 4, 8);
    listColumn->setSpacing(10);
    // The cards have a layout of their own inside listColumn, so clearing it in rebuildCards
    // leaves the message label and the final stretch alone.
    m_cards = new QVBoxLayout;
    m_cards->setSpacing(10);
    listColumn->addLayout(m_cards);
    m_noneShown = new QLabel;
    m_noneShown->setObjectName(QStringLiteral("noServiceShown"));
    m_noneShown->setAlignment(Qt::AlignCenter);
    m_noneShown->setFont(AppFonts::text(14));
    m_noneShown->setStyleSheet(QStringLiteral("color: %1; padding: 32px;").arg(AppColors::textSecondary.name()));
    listColumn->addWidget(m_noneShown);
    listColumn->addStretch(1);
    m_listScroll->setWidget(list);
    column->addWidget(m_listScroll, 1);
    // This comes last because rebuild uses the empty state, both scroll areas, both layouts and
    // the label. With no salon set yet, it shows the empty state.
    rebuild();
}

void ServicesTab::setSalon(const SalonModel& salon) {
    // An update that changes neither the services nor the currency keeps the existing widgets. The
    // currency counts because each card's price text is formatted with it when the card is built.
    if (salon.services() == m_services && salon.currency() == m_currency) return;
    m_services = salon.services();
    m_currency = salon.currency();
    rebuild();
}

// Chip and card texts are translated while they are being built, so building them again is how
// they change language.
void ServicesTab::retranslate() { rebuild(); }

void ServicesTab::setFilter(const ServiceFilter& filter) {
    m_filter = filter;
    rebuild();
}

void ServicesTab::rebuild() {
    // Exactly one side is visible: the empty state, or the chips together with the list.
    const bool none = m_services.isEmpty();
    // The result of the lookup is used directly, so the empty state must contain a QLabel named
    // emptyText. Renaming that label means changing this line too.
    m_empty->findChild<QLabel*>(QStringLiteral("emptyText"))->setText(i18n::tr("salon_no_services"));
    m_empty->setVisible(none);
    m_chipScroll->setVisible(!none);
    m_listScroll->setVisible(!none);
    rebuildChips();
    rebuildCards();
}

void ServicesTab::rebuildChips() {
    // Clearing comes before the empty check, so that a salon which has lost its last service keeps
    // no old chips.
    CatalogueLook::clear(m_chips);
    if (m_services.isEmpty()) return;
    const auto addChip = [this](const QString& text, bool selected, const ServiceFilter& choice,
                                const QString& objectName) {
        auto* chip = new Chip(text);
        chip->setObjectName(objectName);
        chip->setSelected(selected);
        // The choice is captured by value because the reference passed to addChip ends with the
        // call, while the click may come much later.
        connect(chip, &Chip::clicked, this, [this, choice] { setFilter(choice); });
        m_chips->addWidget(chip);
    };
    // A default ServiceFilter stands for the unfiltered list, so clicking this chip drops both the
    // category and the customOnly choice.
    addChip(i18n::tr("common_all"), m_filter.showsAll(), ServiceFilter{}, QStringLiteral("chipAll"));
    for (const QString& category : ServiceFilter::chipCategories(m_services))
        addChip(category, !m_filter.customOnly && m_filter.category == category, ServiceFilter{category, false},
                QStringLiteral("chipCategory"));
    if (ServiceFilter::hasClientOnly(m_services))
        addChip(i18n::tr("salon_custom"), m_filter.customOnly, ServiceFilter{std::nullopt, true},
                QStringLiteral("chipCustom"));
    // Added after the last chip, so the chips stay packed at the leading edge.
    m_chips->addStretch(1);
}

void ServicesTab::rebuildCards() {
    CatalogueLook::clear(m_cards);
    // The filter returns positions in m_services, not services. With a result of 0 and 2, the
    // first and third services get cards, in that order.
    const QList<int> shown = m_filter.visible(m_services);
    for (int index : shown) {
        // The lambdas capture a copy of the map rather than the index. A later setSalon may
        // replace m_services, and an index could then point to another service or past the end.
        const firestore::Map service = m_services.at(index);
        m_cards->addWidget(serviceCard(
            ServiceEntry(service), m_currency, [this, service] { m_onEdit(service); },
            [this, service] { m_onDelete(service); }));
    }
    m_noneShown->setText(i18n::tr("salon_services_none_shown"));
    // This message is for a filter that matches nothing while services do exist. With no services
    // at all, the empty state speaks instead.
    m_noneShown->setVisible(shown.isEmpty() && !m_services.isEmpty());
}
