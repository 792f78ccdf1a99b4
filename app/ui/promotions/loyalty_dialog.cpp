/*
 * Lays out the cashback slider, the expiry switch with its lifetime slider, a note and the save
 * button, and keeps m_settings in step with them. Controls take their stored value first and are
 * connected after that, so opening the dialog changes nothing in the copy. On save, a detached
 * coroutine receives copies of the callback and the settings.
 */
#include "app/ui/promotions/loyalty_dialog.h"

#include "app/core/services/translate.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/toggle_switch.h"
#include "app/ui/promotions/settings_dialog_parts.h"
#include "app/ui/promotions/slider_row.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "platform/async/detach.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace SettingsDialogParts;

LoyaltyDialog::LoyaltyDialog(LoyaltySettings settings, Save save, DialogHandle<bool> handle, QWidget* parent)
    : QWidget(parent), m_settings(settings), m_save(std::move(save)), m_handle(handle) {
    setObjectName(QStringLiteral("loyaltyDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    // Cashback runs from 1 to 20 percent in steps of one, so this slider offers no zero.
    auto* cashback = new SliderRow(i18n::tr("promo_loyalty_cashback_label"), i18n::tr("promo_loyalty_cashback_hint"),
                                   1, 20, 1, [](int v) { return QStringLiteral("%1%").arg(v); },
                                   QStringLiteral("cashbackRow"));
    cashback->setValue(m_settings.cashbackPercent);
    connect(cashback, &SliderRow::moved, this, [this](int v) { m_settings.cashbackPercent = v; });
    column->addWidget(cashback);

    ToggleSwitch* neverExpire = addSwitchLine(column, i18n::tr("promo_loyalty_never_expire"),
                                              i18n::tr("promo_loyalty_never_expire_hint"), m_settings.pointsNeverExpire,
                                              QStringLiteral("neverExpireSwitch"));

    // One step a week, 1 to 26 weeks; a lifetime stored in days shows its weeks and days.
    m_lifetime = new SliderRow(i18n::tr("promo_loyalty_expiration_label"), i18n::tr("promo_loyalty_expiration_hint"),
                               7, 182, 7,
                               [](int days) {
                                   // The division and its remainder split the days: 45 shows 6
                                   // weeks and 3 days, 182 shows 26 weeks and 0 days.
                                   return i18n::tr("promo_loyalty_weeks_days",
                                                   {{"w", QString::number(days / 7)}, {"d", QString::number(days % 7)}});
                               },
                               QStringLiteral("lifetimeRow"));
    // Filled before the handler is connected: a stored lifetime between two steps, such as 45
    // days, stays 45 in m_settings until the user moves the slider.
    m_lifetime->setValue(m_settings.expirationDays);
    // Shown only while points can expire. The switch's handler covers later changes, not the state
    // the dialog opens in.
    m_lifetime->setVisible(!m_settings.pointsNeverExpire);
    connect(m_lifetime, &SliderRow::moved, this, [this](int days) { m_settings.expirationDays = days; });
    column->addWidget(m_lifetime);
    connect(neverExpire, &ToggleSwitch::toggled, this, [this](bool on) {
        m_settings.pointsNeverExpire = on;
        m_lifetime->setVisible(!on);  // the lifetime is kept and written all the same
    });

    QLabel* note = makeLabel(i18n::tr("promo_loyalty_non_retroactive"), AppFonts::text(12), AppColors::textSecondary,
                             QStringLiteral("loyaltyNote"));
    // Without wrapping, the label would ask for the width of its whole text on one line and could
    // widen the dialog.
    note->setWordWrap(true);
    column->addWidget(note);
    m_error = addErrorText(column);
    m_saveButton = addSaveButton(column, QStringLiteral("saveLoyaltyButton"));
    connect(m_saveButton, &QPushButton::clicked, this, [this] { this->save(); });
}

void LoyaltyDialog::save() {
    // The coroutine gets its own callback and settings, fixed at the click, so it needs no member
    // of the dialog to perform the write.
    const Save write = m_save;
    const auto settings = m_settings;
    async::detach(saveAndClose(m_saveButton, m_error, m_handle, [write, settings] { return write(settings); }),
                  "Saving the loyalty settings");
}
