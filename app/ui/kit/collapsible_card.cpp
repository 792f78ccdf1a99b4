/*
 * Builds a card from a clickable header row above a body that can be hidden. A click on the header
 * and a call from outside both go through setCollapsed(), which keeps the flag, the body's
 * visibility and the chevron in step and then emits the change. The header paints only its
 * highlight; the labels in its layout draw the rest.
 */
#include "app/ui/kit/collapsible_card.h"

#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/line_icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int kChevronSize = 22;
}  // namespace

CollapsibleHeader::CollapsibleHeader(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);  // repaint the hover fill on enter and leave
}

// The height follows the row's content, and the fixed vertical policy holds the header to it.
// Without a layout the size is invalid, which Qt reads as no preference.
QSize CollapsibleHeader::sizeHint() const { return layout() ? layout()->sizeHint() : QSize(); }

void CollapsibleHeader::paintEvent(QPaintEvent*) {
    // At rest nothing is painted, so the card's fill shows through. Keyboard focus gets the same
    // highlight as hover.
    if (!underMouse() && !hasFocus()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::withAlpha(AppColors::hover, 0.7));
    p.drawRoundedRect(rect(), 10, 10);
}

CollapsibleCard::CollapsibleCard(const QString& title, QWidget* parent, const CardStyle& style)
    : CardFrame(style, parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(0);

    m_header = new CollapsibleHeader;
    m_header->setObjectName(QStringLiteral("collapsibleHeader"));
    m_headerRow = new QHBoxLayout(m_header);
    m_headerRow->setContentsMargins(14, 12, 14, 12);
    m_headerRow->setSpacing(12);
    m_title = makeLabel(title, AppFonts::text(16, QFont::DemiBold), AppColors::textStrong, QStringLiteral("collapsibleTitle"));
    m_headerRow->addWidget(m_title);
    m_headerRow->addStretch(1);
    m_chevron = new QLabel;
    m_chevron->setObjectName(QStringLiteral("collapsibleChevron"));
    m_chevron->setFixedSize(kChevronSize, kChevronSize);
    m_headerRow->addWidget(m_chevron);
    column->addWidget(m_header);

    m_body = new QWidget;
    m_body->setObjectName(QStringLiteral("collapsibleBody"));
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(14, 0, 14, 12);
    column->addWidget(m_body);

    connect(m_header, &QAbstractButton::clicked, this, [this] { setCollapsed(!m_collapsed); });
    // Called directly because the card starts expanded: setCollapsed(false) would return early and
    // leave the chevron without a picture.
    updateChevron();
}

void CollapsibleCard::setTitle(const QString& title) { m_title->setText(title); }

QString CollapsibleCard::title() const { return m_title->text(); }

// Inserted at the very front, so a second leading widget would stand before the first.
void CollapsibleCard::setLeading(QWidget* widget) { m_headerRow->insertWidget(0, widget); }

void CollapsibleCard::addHeaderWidget(QWidget* widget) {
    // After the title and any earlier extras, before the stretch and the chevron.
    m_headerRow->insertWidget(m_headerRow->indexOf(m_chevron) - 1, widget);
}

void CollapsibleCard::setCollapsed(bool collapsed) {
    // An unchanged value emits nothing, so a slot that sets the same state back cannot start a
    // loop.
    if (m_collapsed == collapsed) return;
    m_collapsed = collapsed;
    m_body->setVisible(!collapsed);
    updateChevron();
    // Emitted last, so that slots find the flag, body and chevron already in the new state.
    emit collapsedChanged(collapsed);
}

void CollapsibleCard::updateChevron() {
    const QIcon icon = lineIcon(m_collapsed ? LineGlyph::ChevronDown : LineGlyph::ChevronUp, AppColors::textSecondary,
                                kChevronSize);
    m_chevron->setPixmap(icon.pixmap(QSize(kChevronSize, kChevronSize), devicePixelRatioF()));
    m_chevron->setProperty("pointsUp", !m_collapsed);
}
