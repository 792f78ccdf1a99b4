/*
 * Draws the shell's navigation column and passes clicks on to the two callbacks given to Sidebar.
 * A SidebarEntry is a button that paints itself from its kind and from whether it is selected,
 * hovered or focused. A click only calls onSelect or onSignOut; the highlight moves when the owner
 * calls Sidebar::setSelected, which updates the entries and scrolls a selected list item into
 * view. A language change arrives in Sidebar::changeEvent, which sets the application's name and
 * the entries' titles again.
 */
#include "app/ui/shell/sidebar.h"

#include "app/core/services/translate.h"
#include "app/ui/shell/shell_sections.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_logo.h"
#include "app/ui/kit/elided_label.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The sidebar's own dark green and the tones drawn on it.
constexpr QColor kBackground{0x1C, 0x2E, 0x19};
// The white tones carry their strength in the fourth value, so they blend with the green behind
// them: 0xA8 is 168 of 255, about two thirds white.
constexpr QColor kDivider{0xFF, 0xFF, 0xFF, 0x1F};
constexpr QColor kSelectedIcon{0xB5, 0xDB, 0xA9};
constexpr QColor kDimmed{0xFF, 0xFF, 0xFF, 0xA8};
constexpr QColor kDestructive{0xFC, 0xA5, 0xA5};
constexpr QColor kHover{0xFF, 0xFF, 0xFF, 0x0F};
constexpr int kIconSize = 20;

// The line has no parent until a layout takes it in. Only the alpha comes from kDivider (0x1F
// gives 31); the white itself is written out in the style sheet.
QFrame* divider() {
    auto* line = new QFrame;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: rgba(255,255,255,%1);").arg(kDivider.alpha()));
    return line;
}

}  // namespace

// The entry keeps the titleKey pointer and looks it up again on each retranslate(), so the text it
// points to must outlive the entry.
SidebarEntry::SidebarEntry(MaterialIcon icon, const char* titleKey, Kind kind, QWidget* parent)
    : QAbstractButton(parent), m_icon(icon), m_titleKey(titleKey), m_kind(kind) {
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the entry but a click does not focus it, so the focus tint in paintEvent does
    // not linger after a mouse click.
    setFocusPolicy(Qt::TabFocus);
    retranslate();
}

void SidebarEntry::setSelected(bool selected) {
    // A destructive entry is an action, never a place: it is never shown as selected.
    selected = selected && m_kind != Kind::Destructive;
    // Sidebar::setSelected calls this on all its list entries; leaving early means only those
    // whose state changes are repainted.
    if (m_selected == selected) return;
    m_selected = selected;
    update();
}

void SidebarEntry::retranslate() {
    setText(i18n::tr(m_titleKey));
    update();
}

// Buttons have a fixed vertical size policy by default, so 44 is the height a layout gives; a
// short window scrolls the list instead of squashing it.
QSize SidebarEntry::sizeHint() const { return {Sidebar::kWidth, 44}; }

void SidebarEntry::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void SidebarEntry::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void SidebarEntry::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // At 240 by 44 the pill covers x 10 to 229 and y 2 to 41. Everything below is placed from it.
    const QRect pill = rect().adjusted(10, 2, -10, -2);
    // Selection wins over hover and focus, so a selected entry looks the same under the pointer.
    if (m_selected) {
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::withAlpha(AppColors::seed, 0.28));
        p.drawRoundedRect(pill, 10, 10);
    } else if (m_hovered || hasFocus()) {
        p.setPen(Qt::NoPen);
        p.setBrush(kHover);
        p.drawRoundedRect(pill, 10, 10);
    }

    // A selected bottom item matches neither branch below: it keeps the dimmed colours and shows
    // its selection by the pill alone.
    const bool listItem = m_kind == Kind::ListItem;
    QColor iconColour = kDimmed;
    QColor textColour = kDimmed;
    if (m_kind == Kind::Destructive) {
        iconColour = textColour = kDestructive;
    } else if (listItem && m_selected) {
        iconColour = kSelectedIcon;
        textColour = Qt::white;
    }

    // Laid out from the start edge, mirrored for right-to-left languages.
    const Qt::LayoutDirection dir = layoutDirection();
    const int iconStart = pill.left() + 14;
    // The extra 1 makes up for center() rounding down: with the pill at y 2 to 41 the centre is
    // 21, and the icon takes y 12 to 31, leaving 12 above and below in a row of 44.
    const QRect iconRect(iconStart, pill.center().y() - kIconSize / 2 + 1, kIconSize, kIconSize);
    p.drawPixmap(QStyle::visualRect(dir, rect(), iconRect),
                 materialPixmap(m_icon, iconColour, kIconSize, devicePixelRatioF()));

    QFont font = AppFonts::text(14, listItem && m_selected ? QFont::DemiBold : QFont::Normal);
    p.setFont(font);
    p.setPen(textColour);
    // At a width of 240 the icon ends at x 43 and the text runs from 56 to 211, which keeps it
    // clear of the accent bar at 221 to 223. Longer titles are elided to that width.
    const QRect textRect(iconRect.right() + 13, pill.top(), pill.right() - iconRect.right() - 30, pill.height());
    const QString shown = QFontMetrics(font).elidedText(text(), Qt::ElideRight, textRect.width());
    p.drawText(QStyle::visualRect(dir, rect(), textRect), Qt::AlignVCenter | Qt::AlignLeading, shown);

    if (listItem && m_selected) {
        const QRect bar(pill.right() - 8, pill.center().y() - 9, 3, 18);
        p.setPen(Qt::NoPen);
        p.setBrush(kSelectedIcon);
        p.drawRoundedRect(QStyle::visualRect(dir, rect(), bar), 1.5, 1.5);
    }
}

// Builds the column from top to bottom. The callbacks are copied into the click handlers, which
// outlive this constructor. The member widgets have no initial values, so retranslate() may run
// only once all of them are made.
Sidebar::Sidebar(std::function<void(ShellSection)> onSelect, std::function<void()> onSignOut, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("sidebar"));
    setFixedWidth(kWidth);
    // Promises Qt that paintEvent covers every pixel, so nothing is erased first. It holds only as
    // long as paintEvent fills the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(0);

    // Header: the logo with the application's name, then who is signed in.
    auto* header = new QVBoxLayout;
    header->setContentsMargins(20, 22, 20, 18);
    header->setSpacing(14);
    auto* brandRow = new QHBoxLayout;
    brandRow->setSpacing(12);
    auto* badge = new QLabel;
    badge->setObjectName(QStringLiteral("sidebarLogo"));
    badge->setFixedSize(38, 38);
    badge->setPixmap(appLogo(38, devicePixelRatioF()));
    m_appName = new QLabel;
    m_appName->setObjectName(QStringLiteral("sidebarAppName"));
    m_appName->setFont(AppFonts::heading(18, QFont::Bold));
    m_appName->setStyleSheet(QStringLiteral("color: white;"));
    brandRow->addWidget(badge);
    brandRow->addWidget(m_appName, 1);
    header->addLayout(brandRow);

    auto* personRow = new QHBoxLayout;
    personRow->setSpacing(8);
    auto* personIcon = new QLabel;
    personIcon->setPixmap(materialPixmap(MaterialIcon::person, kDimmed, 16));
    m_displayNameLabel = new ElidedLabel;
    m_displayNameLabel->setObjectName(QStringLiteral("sidebarDisplayName"));
    m_displayNameLabel->setFont(AppFonts::text(13));
    m_displayNameLabel->setStyleSheet(QStringLiteral("color: rgba(255,255,255,%1);").arg(kDimmed.alpha()));
    m_displayNameLabel->setMinimumWidth(0);
    // Ignoring the label's own width lets a long name be shortened to the room left instead of
    // pushing the row beyond the fixed width.
    m_displayNameLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    personRow->addWidget(personIcon);
    personRow->addWidget(m_displayNameLabel, 1);
    header->addLayout(personRow);
    column->addLayout(header);
    column->addWidget(divider());

    // The section items scroll; the bottom entries stay put.
    auto* list = new QWidget;
    list->setAutoFillBackground(false);
    auto* listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 10, 0, 10);
    listLayout->setSpacing(2);
    // The position in m_items equals the section's number, and setSelected() relies on that, so
    // the entries must be added in the table's order.
    for (int n = 0; n < kSidebarListCount; ++n) {
        const SectionEntry& section = shellSections().at(static_cast<size_t>(n));
        auto* entry = new SidebarEntry(section.icon, section.titleKey, SidebarEntry::Kind::ListItem);
        entry->setObjectName(QStringLiteral("sidebarItem%1").arg(n));
        connect(entry, &QAbstractButton::clicked, this, [onSelect, id = section.section] { onSelect(id); });
        listLayout->addWidget(entry);
        m_items.push_back(entry);
    }
    // Takes the spare height, which keeps the items together at the top of a tall window.
    listLayout->addStretch(1);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("sidebarScroll"));
    m_scroll->setWidget(list);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list and its viewport stay transparent so that the green painted by Sidebar::paintEvent
    // shows through.
    m_scroll->setStyleSheet(QStringLiteral(
        "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"
        "QScrollBar:vertical { width: 6px; background: transparent; margin: 0; }"
        "QScrollBar::handle:vertical { background: rgba(255,255,255,40); border-radius: 3px; min-height: 24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
    column->addWidget(m_scroll, 1);
    column->addWidget(divider());
    column->addSpacing(8);

    // The helper itself captures by reference, as it is used only here, but the click handler
    // copies onSelect and id because it runs long after the constructor has returned.
    const auto bottomEntry = [&](ShellSection id, const char* name) {
        const SectionEntry& section = sectionEntry(id);
        auto* entry = new SidebarEntry(section.icon, section.titleKey, SidebarEntry::Kind::BottomItem);
        entry->setObjectName(QString::fromLatin1(name));
        connect(entry, &QAbstractButton::clicked, this, [onSelect, id] { onSelect(id); });
        return entry;
    };
    m_payments = bottomEntry(ShellSection::payments, "sidebarPayments");
    m_settings = bottomEntry(ShellSection::settings, "sidebarSettings");
    m_logout = new SidebarEntry(MaterialIcon::logout, i18n::key("nav_logout"), SidebarEntry::Kind::Destructive);
    m_logout->setObjectName(QStringLiteral("sidebarLogout"));
    connect(m_logout, &QAbstractButton::clicked, this, [onSignOut] { onSignOut(); });
    for (SidebarEntry* e : {m_payments, m_settings, m_logout}) column->addWidget(e);

    retranslate();
}

// Section 10 selects list item 10 and clears the others. Payments or settings match no list
// position, so the whole list is cleared, m_selected becomes null and nothing is scrolled.
void Sidebar::setSelected(ShellSection section) {
    for (int n = 0; n < static_cast<int>(m_items.size()); ++n)
        m_items[static_cast<size_t>(n)]->setSelected(n == sectionNumber(section));
    m_selected = sectionNumber(section) < kSidebarListCount ? m_items.at(size_t(sectionNumber(section))) : nullptr;
    revealSelected();
    m_payments->setSelected(section == ShellSection::payments);
    m_settings->setSelected(section == ShellSection::settings);
}

void Sidebar::setDisplayName(const QString& name) {
    m_displayName = name;
    // The cast holds because the constructor makes this label an ElidedLabel; the member is only
    // declared as a QLabel. Changing the type there means changing this line too.
    static_cast<ElidedLabel*>(m_displayNameLabel)->setFullText(name);
}

void Sidebar::retranslate() {
    m_appName->setText(i18n::tr("app_name"));
    for (SidebarEntry* e : m_items) e->retranslate();
    for (SidebarEntry* e : {m_payments, m_settings, m_logout}) e->retranslate();
}

void Sidebar::revealSelected() {
    // A section chosen elsewhere (a dashboard card) may sit below the list's fold.
    if (!m_selected) return;
    // Pending layout work is done first, since scrolling uses the entry's position, which may be
    // out of date before the list has been laid out.
    m_scroll->widget()->layout()->activate();
    m_scroll->ensureWidgetVisible(m_selected, 0, 0);
}

void Sidebar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A lower window can push the selected item out of view, so it is brought back after a resize.
    revealSelected();
}

void Sidebar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

void Sidebar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kBackground);
}
