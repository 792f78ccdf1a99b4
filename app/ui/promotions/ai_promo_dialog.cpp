/*
 * Builds a column of slider rows and one switch, each tied to a field of m_settings, and hands
 * that copy to the write callback on save. Each control is filled first and connected afterwards;
 * from then on its movements go straight into m_settings, so save() has no widget to read. The
 * write runs as a detached coroutine, which receives the button, the error text and the dialog
 * handle.
 */
#include "app/ui/promotions/ai_promo_dialog.h"

#include "app/core/services/translate.h"
#include "app/ui/kit/toggle_switch.h"
#include "app/ui/promotions/settings_dialog_parts.h"
#include "app/ui/promotions/slider_row.h"
#include "platform/async/detach.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace SettingsDialogParts;

namespace {

// Only %1 is a placeholder, the last percent sign is literal: 15 gives "15%".
QString percentText(int v) { return QStringLiteral("%1%").arg(v); }

}  // namespace

AiPromoDialog::AiPromoDialog(AiPromoSettings settings, Save save, DialogHandle<bool> handle, QWidget* parent)
    : QWidget(parent), m_settings(settings), m_save(std::move(save)), m_handle(handle) {
    setObjectName(QStringLiteral("aiPromoDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    // Adds a row bound to one value of the settings.
    const auto addRow = [this, column](const char* label, const char* hint, int minimum, int maximum,
                                       std::function<QString(int)> text, int AiPromoSettings::*value,
                                       const char* name) {
        // A null hint means a row without an explanation; it must not reach i18n::tr, hence the
        // test.
        auto* row = new SliderRow(i18n::tr(label), hint ? i18n::tr(hint) : QString(), minimum, maximum, 1,
                                  std::move(text), QString::fromLatin1(name));
        // Set before the connection below exists, so filling the row cannot run the handler.
        row->setValue(m_settings.*value);
        // The member pointer is captured by value because the handler lives on after addRow has
        // returned.
        connect(row, &SliderRow::moved, this, [this, value](int v) { m_settings.*value = v; });
        column->addWidget(row);
        return row;
    };
    addRow(i18n::key("promo_ai_best_client"), i18n::key("promo_ai_best_client_hint"), 5, 50, percentText,
           &AiPromoSettings::topClientPercent, "topClientRow");
    addDivider(column);
    addRow(i18n::key("promo_ai_absent_client"), i18n::key("promo_ai_absent_client_hint"), 5, 50, percentText,
           &AiPromoSettings::winBackPercent, "winBackRow");
    addRow(i18n::key("promo_ai_absent_weeks"), nullptr, 2, 8,
           [](int weeks) { return i18n::tr("promo_ai_weeks_short", {{"n", QString::number(weeks)}}); },
           &AiPromoSettings::winBackWeeks, "winBackWeeksRow");
    addDivider(column);
    addRow(i18n::key("promo_ai_loyal_client"), i18n::key("promo_ai_loyal_client_hint"), 5, 50, percentText, &AiPromoSettings::loyalPercent,
           "loyalRow");
    addRow(i18n::key("promo_ai_loyal_visits"), nullptr, 5, 30, [](int visits) { return QString::number(visits); },
           &AiPromoSettings::loyalMinVisits, "loyalVisitsRow");
    addDivider(column);
    ToggleSwitch* birthday = addSwitchLine(column, i18n::tr("promo_ai_birthday"), i18n::tr("promo_ai_birthday_hint"),
                                           m_settings.birthdayEnabled, QStringLiteral("birthdaySwitch"));
    SliderRow* birthdayRow = addRow(i18n::key("promo_ai_birthday_discount"), i18n::key("promo_ai_birthday_discount_hint"), 5, 50,
                                    percentText, &AiPromoSettings::birthdayPercent, "birthdayRow");
    // The toggled handler below runs only on a later change, so the starting visibility has to be
    // set here.
    birthdayRow->setVisible(m_settings.birthdayEnabled);
    connect(birthday, &ToggleSwitch::toggled, this, [this, birthdayRow](bool on) {
        m_settings.birthdayEnabled = on;
        birthdayRow->setVisible(on);  // the percentage is kept and written all the same
    });

    m_error = addErrorText(column);
    m_saveButton = addSaveButton(column, QStringLiteral("saveAiPromoButton"));
    connect(m_saveButton, &QPushButton::clicked, this, [this] { this->save(); });
}

void AiPromoDialog::save() {
    // Copies, so that the write depends on no member of the dialog and carries the values as they
    // stood at the click; a slider moved while it runs changes m_settings but not this write.
    const Save write = m_save;
    const auto settings = m_settings;
    async::detach(saveAndClose(m_saveButton, m_error, m_handle, [write, settings] { return write(settings); }),
                  "Saving the smart discounts' percentages");
}
