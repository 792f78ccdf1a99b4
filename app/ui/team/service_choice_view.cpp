/*
 * Draws a ServiceChoice as chips and writes clicks straight back into it. The view keeps no
 * selection of its own: rebuild() reads the category, the shown services and their selected state
 * from the shared choice. A category click changes which services are shown and so rebuilds both
 * rows, while a service click updates just its own chip.
 */
#include "app/ui/team/service_choice_view.h"

#include "app/core/services/translate.h"
#include "app/ui/kit/chip.h"
#include "app/ui/kit/flow_layout.h"
#include "app/ui/services/catalogue_look.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

ServiceChoiceView::ServiceChoiceView(ServiceChoice& choice, QWidget* parent) : QWidget(parent), m_choice(choice) {
    setObjectName(QStringLiteral("serviceChoice"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    QScrollArea* scroll = CatalogueLook::scrollArea(Qt::Horizontal);
    // The whole scroll area is kept, so that hiding it also frees its fixed height when there are
    // no categories to offer.
    m_categories = scroll;
    auto* row = new QWidget;
    m_categoryRow = new QHBoxLayout(row);
    m_categoryRow->setContentsMargins(0, 0, 0, 4);
    m_categoryRow->setSpacing(8);
    scroll->setWidget(row);
    scroll->setFixedHeight(44);
    column->addWidget(scroll);
    m_services = new QWidget;
    new FlowLayout(m_services, 8, 8);
    m_services->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_services);
    rebuild();
}

void ServiceChoiceView::rebuild() {
    CatalogueLook::clear(m_categoryRow);
    m_categories->setVisible(m_choice.offersCategories());
    if (m_choice.offersCategories()) {
        const auto categoryChip = [this](const QString& text, const std::optional<QString>& category, const QString& name) {
            auto* chip = new Chip(text);
            chip->setObjectName(name);
            // An empty category stands for the "all" chip, so that chip is selected while no
            // category is chosen.
            chip->setSelected(m_choice.category == category);
            // The category is stored before rebuild(), which reads it to mark the chips and list
            // the services.
            connect(chip, &Chip::clicked, this, [this, category] {
                m_choice.category = category;
                rebuild();
            });
            m_categoryRow->addWidget(chip);
        };
        categoryChip(i18n::tr("common_all"), std::nullopt, QStringLiteral("categoryAll"));
        for (const QString& category : m_choice.categories()) categoryChip(category, category, QStringLiteral("categoryChip"));
        m_categoryRow->addStretch(1);
    }
    CatalogueLook::clear(m_services->layout());
    for (const QString& name : m_choice.shownServices()) {
        auto* chip = new Chip(name);
        chip->setObjectName(QStringLiteral("serviceChip"));
        chip->setSelected(m_choice.isSelected(name));
        // The state is read back from the choice after the toggle instead of being flipped here,
        // so the chip shows what the choice really holds.
        connect(chip, &Chip::clicked, this, [this, chip, name] {
            m_choice.toggle(name);
            chip->setSelected(m_choice.isSelected(name));
        });
        m_services->layout()->addWidget(chip);
    }
}
