/*
 * Lays out a card as a header row over an empty column that callers fill through body(). The
 * constructor builds the whole tree once; afterwards setTitle, setAction and retranslate change
 * only the title, the button's visibility and its text. The action is kept in m_action, which both
 * the button's click and its visibility depend on.
 */
#include "app/ui/statistics/stats_card.h"

#include "app/core/services/translate.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/material_icon.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/style_roles.h"

#include <QHBoxLayout>
#include <QPushButton>

StatsCard::StatsCard(const QString& objectName, QWidget* parent)
    : CardFrame(CardStyle{.radius = 16, .shadowOpacity = 0.06, .shadowBlur = 12, .shadowOffsetY = 3}, parent) {
    setObjectName(objectName);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(14);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    m_title = makeLabel(QString(), AppFonts::text(16, QFont::DemiBold), AppColors::textStrong,
                        objectName + QStringLiteral("Title"));
    head->addWidget(m_title, 1);
    m_seeMore = new QPushButton;
    m_seeMore->setObjectName(objectName + QStringLiteral("SeeMore"));
    setButtonVariant(m_seeMore, ButtonVariant::Text);
    m_seeMore->setIcon(materialIcon(MaterialIcon::openInNew, AppColors::brand, 16));
    m_seeMore->setCursor(Qt::PointingHandCursor);
    m_seeMore->setFont(AppFonts::text(13, QFont::Medium));
    // Hidden explicitly, so showing the card does not bring up a button that has no action yet.
    m_seeMore->hide();
    // The click reads m_action when it happens, so setAction can replace the callback without
    // connecting again.
    connect(m_seeMore, &QPushButton::clicked, this, [this] {
        if (m_action) m_action();
    });
    head->addWidget(m_seeMore);
    column->addLayout(head);
    m_body = new QVBoxLayout;
    m_body->setSpacing(10);
    column->addLayout(m_body);
    // The stretch takes the spare height, so the body stays under the title when a row of cards
    // makes this one taller than its content.
    column->addStretch(1);
    retranslate();
}

void StatsCard::setTitle(const QString& title) { m_title->setText(title); }
QString StatsCard::title() const { return m_title->text(); }

void StatsCard::setAction(std::function<void()> action) {
    m_action = std::move(action);
    m_seeMore->setVisible(bool(m_action));
}

void StatsCard::retranslate() { m_seeMore->setText(i18n::tr("common_see_more")); }
