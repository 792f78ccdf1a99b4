/*
 * Sums up the shop's stock in one card and colours it by the worst level. Data enters through
 * setSummary, which stores it, shows or hides the card, refills the texts and asks for a repaint.
 * retranslate and paintEvent both read the stored summary, and both rank products out of stock
 * above low ones, so the text colour and the border agree.
 */
#include "app/ui/stock/boutique_stock_section.h"

#include "app/core/services/translate.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/material_icon.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr QColor kAlertGround{0xFF, 0xF7, 0xED};
constexpr QColor kOutBorder{0xFE, 0xCA, 0xCA};
constexpr QColor kLowBorder{0xFE, 0xD7, 0xAA};
constexpr QColor kOutText{0xB9, 0x1C, 0x1C};
constexpr QColor kLowText{0xC2, 0x41, 0x0C};

}  // namespace

BoutiqueStockSection::BoutiqueStockSection(QWidget* parent) : CardFrame(CardStyle{.radius = 12}, parent) {
    setObjectName(QStringLiteral("boutiqueStockSection"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 16, 20, 16);
    row->setSpacing(14);
    m_icon = new QLabel;
    m_icon->setFixedSize(24, 24);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    m_title = makeLabel(QString(), AppFonts::text(15, QFont::DemiBold), AppColors::textStrong,
                        QStringLiteral("boutiqueStockTitle"));
    m_detail = makeLabel(QString(), AppFonts::text(13, QFont::Medium), AppColors::textSecondary,
                         QStringLiteral("boutiqueStockDetail"));
    m_title->setWordWrap(true);
    m_detail->setWordWrap(true);
    column->addWidget(m_title);
    column->addWidget(m_detail);
    row->addLayout(column, 1);
    m_hint = makeLabel(QString(), AppFonts::text(13, QFont::DemiBold), AppColors::brand,
                       QStringLiteral("boutiqueStockHint"));
    row->addWidget(m_hint, 0, Qt::AlignVCenter);
    // Puts the card in its hidden state from the start; it runs after the labels are made because
    // setSummary may write to them.
    setSummary(std::nullopt);
}

void BoutiqueStockSection::setSummary(const std::optional<ShopStockSummary>& summary) {
    // A summary without active products is stored as none, so the other methods need to test only
    // m_summary. Three active products keep the card, zero drops the summary and hides it.
    m_summary = summary && summary->active > 0 ? summary : std::nullopt;
    setVisible(m_summary.has_value());
    retranslate();
    update();
}

// Rebuilds the texts from the stored summary, so a change of language needs no fresh data. With no
// summary it leaves the old texts alone; the card is hidden then, and the next usable summary
// overwrites them.
void BoutiqueStockSection::retranslate() {
    if (!m_summary) return;
    const ShopStockSummary& s = *m_summary;
    const QString count = QString::number(s.active);
    m_title->setText(i18n::tr("inventory_boutique_stock") + QStringLiteral(" — ") +
                     (s.active > 1 ? i18n::tr("inventory_n_products", {{"n", count}})
                                   : i18n::tr("inventory_one_product", {{"n", count}})));
    // Only levels with a count appear: 2 out and 3 low give two parts joined by a dot, while 0 out
    // and 3 low give the low part alone.
    QStringList parts;
    if (s.out > 0) parts << i18n::tr("inventory_out_of_stock", {{"n", QString::number(s.out)}});
    if (s.low > 0) parts << i18n::tr("inventory_low_stock", {{"n", QString::number(s.low)}});
    m_detail->setText(s.allOk() ? i18n::tr("inventory_all_ok") : parts.join(QStringLiteral(" · ")));
    const QColor detail = s.out > 0 ? kOutText : s.low > 0 ? kLowText : AppColors::textSecondary;
    // Set on each pass, including the neutral colour, or the red of an earlier summary would stay
    // after the stock recovers.
    m_detail->setStyleSheet(QStringLiteral("color: %1;").arg(detail.name()));
    m_icon->setPixmap(materialPixmap(MaterialIcon::storefront, s.allOk() ? AppColors::brand : AppColors::warning, 24));
    m_hint->setText(i18n::tr("inventory_see_boutique"));
}

void BoutiqueStockSection::paintEvent(QPaintEvent*) {
    // The card's colours carry the worst level: red border for products out of stock, orange
    // for low ones only, pale orange ground for either.
    CardStyle style = cardStyle();
    const bool alert = m_summary && !m_summary->allOk();
    // Only fill and border are changed, on a local copy of the style; the radius and the other
    // settings from the constructor stay in force.
    style.fill = alert ? kAlertGround : AppColors::card;
    // Out of stock is tested before low: 1 out and 4 low give the red border, 0 out and 4 low the
    // orange one. The first test also covers a missing summary, so the later ones can read it.
    style.border = !m_summary || m_summary->allOk() ? AppColors::border : m_summary->out > 0 ? kOutBorder : kLowBorder;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintCard(p, cardRect(), style);
}
