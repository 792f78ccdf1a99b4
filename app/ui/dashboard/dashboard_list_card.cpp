/*
 * Builds the dashboard's list cards and the clickable lines inside them. A derived card hands its
 * tiles to setTiles, which replaces the old lines, ties each tile's click to sectionRequested with
 * that tile's section, and sets the number and the card's visibility from the list. On a language
 * change the card translates its title again from the stored key, then calls showLines so that the
 * derived card makes its lines anew.
 */
#include "app/ui/dashboard/dashboard_list_card.h"

#include "app/core/services/translate.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/icon_badge.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QIcon glyph(MaterialIcon icon, const QColor& colour) { return materialIcon(icon, colour, 24); }

}  // namespace

DashboardTile::DashboardTile(const DashboardTileMeta& meta, QWidget* parent) : QAbstractButton(parent), m_meta(meta) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Has Qt repaint the tile when the pointer enters or leaves; paintEvent needs this to show and
    // clear its background.
    setAttribute(Qt::WA_Hover);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(8, 10, 8, 10);
    m_row->setSpacing(12);
    auto* badge = new IconBadge(glyph(meta.icon, meta.accent), meta.accent, 20, 8, 10);
    badge->setBackground(meta.background);
    m_row->addWidget(badge);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = makeLabel(meta.title, AppFonts::text(14, QFont::DemiBold), AppColors::textStrong,
                            QStringLiteral("tileTitle"));
    auto* description =
        makeLabel(meta.description, AppFonts::text(12), AppColors::textSecondary, QStringLiteral("tileDescription"));
    for (QLabel* label : {title, description}) {
        // Inside a button a label would draw in the button's text role, not in its own colour.
        label->setForegroundRole(QPalette::WindowText);
        label->setWordWrap(true);
        // Mouse events over the texts pass through to the button, so a click on a label is a click
        // on the line.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(label);
    }
    m_row->addLayout(texts, 1);

    auto* chevron = new QLabel;
    chevron->setObjectName(QStringLiteral("tileChevron"));
    QPixmap forward = materialPixmap(MaterialIcon::chevronRight, AppColors::textMuted, 20);
    // Forward points to the reading direction's end: the left in a right-to-left window.
    if (layoutDirection() == Qt::RightToLeft) forward = QPixmap::fromImage(forward.toImage().mirrored(true, false));
    chevron->setPixmap(forward);
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_row->addWidget(chevron);
}

// The chevron is the row's last item, so count() - 1 is the place just before it. With badge,
// texts and chevron the count is 3 and a first button goes to index 2; a second goes to index 3,
// after the first.
void DashboardTile::addButton(QToolButton* button) { m_row->insertWidget(m_row->count() - 1, button); }

QSize DashboardTile::sizeHint() const { return layout()->sizeHint(); }

// Paints just the rounded background, and that only under the pointer or with keyboard focus; the
// labels and the badge are child widgets that paint themselves.
void DashboardTile::paintEvent(QPaintEvent*) {
    if (!underMouse() && !hasFocus()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::withAlpha(AppColors::hover, 0.7));
    p.drawRoundedRect(rect(), 10, 10);
}

DashboardListCard::DashboardListCard(const Look& look, QWidget* parent)
    : CollapsibleCard(i18n::tr(look.titleKey), parent), m_titleKey(look.titleKey) {
    auto* badge = new IconBadge(glyph(look.icon, look.iconColour), look.iconColour, 18, 6, 8);
    badge->setBackground(look.iconBackground);
    setLeading(badge);
    m_count = makeLabel(QString(), AppFonts::text(12, QFont::Bold), Qt::white, QStringLiteral("cardCount"));
    m_count->setAlignment(Qt::AlignCenter);
    m_count->setMinimumWidth(22);
    // In the header, which is a button: the style sheet names the text colour itself.
    m_count->setStyleSheet(QStringLiteral("QLabel { color: white; background: %1; border-radius: 10px; padding: 1px 7px; }")
                               .arg(look.countBackground.name()));
    addHeaderWidget(m_count);
    bodyLayout()->setSpacing(0);
    // Hidden until setTiles brings a first line.
    setHidden(true);
}

QString DashboardListCard::countText() const { return m_count->text(); }

void DashboardListCard::setTiles(const QList<DashboardTile*>& tiles) {
    QLayoutItem* item;
    while ((item = bodyLayout()->takeAt(0))) {
        // Later: the change may come while one of these lines is handling its own click.
        if (QWidget* old = item->widget()) {
            // deleteLater() waits for the event loop, so the old line is hidden now; otherwise it
            // could still be seen beside the new ones.
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
    m_tiles = tiles;
    for (DashboardTile* tile : tiles) {
        // A divider goes before each tile but the first: three tiles get two dividers.
        if (bodyLayout()->count() > 0) {
            auto* divider = new QFrame;
            divider->setFixedHeight(1);
            divider->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(AppColors::border.name()));
            bodyLayout()->addWidget(divider);
        }
        // The section is copied into the lambda, so the click does not have to read the tile
        // again.
        const ShellSection section = tile->meta().section;
        connect(tile, &QAbstractButton::clicked, this, [this, section] { emit sectionRequested(section); });
        bodyLayout()->addWidget(tile);
    }
    // Counts the tiles and not the layout's items, which include the dividers: three tiles make
    // five items and show 3.
    m_count->setText(QString::number(tiles.size()));
    setHidden(tiles.isEmpty());
}

void DashboardListCard::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        setTitle(i18n::tr(m_titleKey));
        showLines();
    }
    CollapsibleCard::changeEvent(event);
}
