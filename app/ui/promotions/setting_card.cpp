/*
 * Lays out the card and separates the two ways its switch can move. A click passes through the
 * toggled handler and goes out as switched; a stored value comes in through setValue, which raises
 * m_showingStored so that the same handler stays silent. The card writes nothing itself and leaves
 * that to whoever receives switched.
 */
#include "app/ui/promotions/setting_card.h"

#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/icon_badge.h"
#include "app/ui/kit/toggle_switch.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/style_roles.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

SettingCard::SettingCard(MaterialIcon icon, const QColor& tile, const QColor& accent, const QString& objectName,
                         QWidget* parent)
    : CardFrame(CardStyle{.radius = 14, .border = AppColors::border}, parent) {
    setObjectName(objectName);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(12);
    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    // A 40 × 40 tile: a 22 glyph with 9 around it.
    auto* badge = new IconBadge(materialIcon(icon, accent, 22), accent, 22, 9, 10);
    badge->setBackground(tile);
    row->addWidget(badge, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = makeLabel(QString(), AppFonts::text(15, QFont::DemiBold), AppColors::textStrong,
                        QStringLiteral("settingTitle"));
    m_state = makeLabel(QString(), AppFonts::text(13), AppColors::textSecondary, QStringLiteral("settingState"));
    m_state->setWordWrap(true);
    texts->addWidget(m_title);
    texts->addWidget(m_state);
    row->addLayout(texts, 1);
    m_switch = new ToggleSwitch;
    m_switch->setObjectName(QStringLiteral("settingSwitch"));
    m_switch->setAccent(accent);
    row->addWidget(m_switch, 0, Qt::AlignVCenter);
    column->addLayout(row);

    m_configure = new QPushButton;
    m_configure->setObjectName(QStringLiteral("settingConfigure"));
    m_configure->setIcon(materialIcon(MaterialIcon::tune, AppColors::text, 18));
    m_configure->setCursor(Qt::PointingHandCursor);
    // Stays hidden until setValue brings a switched-on value.
    m_configure->hide();
    auto* configureRow = new QHBoxLayout;
    configureRow->addWidget(m_configure);
    configureRow->addStretch(1);
    column->addLayout(configureRow);

    // toggled also fires when code moves the switch, so the flag tells the two apart. With the
    // switch off, setValue(true) moves it and reports nothing; a click back to off then emits
    // switched(false).
    connect(m_switch, &ToggleSwitch::toggled, this, [this](bool on) {
        if (!m_showingStored) emit switched(on);
    });
    connect(m_configure, &QPushButton::clicked, this, &SettingCard::configureClicked);
}

void SettingCard::setTexts(const QString& title, const QString& configureLabel) {
    m_title->setText(title);
    m_configure->setText(configureLabel);
}

void SettingCard::setValue(bool on, const QString& stateText) {
    // Not by blocking the switch's signals: the switch itself follows them to draw its thumb.
    m_showingStored = true;
    // The handler runs inside this call, so the flag has to be up before it and down right after;
    // left up, it would swallow later clicks.
    m_switch->setChecked(on);
    m_showingStored = false;
    m_state->setText(stateText);
    // A click alone changes neither this button nor the state text; both follow the stored value.
    m_configure->setVisible(on);
}

bool SettingCard::value() const { return m_switch->isChecked(); }

void SettingCard::setBusy(bool busy) { m_switch->setEnabled(!busy); }
