/*
 * Shows one row per entry of OpeningHours::days() and edits a HoursForm in place. Each switch or
 * time choice goes straight into m_form, so submit reads no widgets: it asks the form for a day
 * with clashing times, then passes the form's changes to DialogParts::writeChanges. m_rows is
 * filled in the order of the days, so one index addresses the form's day, its row and its name.
 */
#include "app/ui/salon/hours_dialog.h"

#include "app/core/services/translate.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/toggle_switch.h"
#include "app/ui/salon/dialog_parts.h"
#include "app/ui/salon/salon_texts.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/style_roles.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

HoursDialog::HoursDialog(HoursForm form, Save save, DialogHandle<> handle, QWidget* parent)
    : QWidget(parent), m_form(std::move(form)), m_save(std::move(save)), m_handle(handle) {
    setObjectName(QStringLiteral("hoursDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    for (int i = 0; i < int(OpeningHours::days().size()); ++i) {
        const QString key = QString::fromLatin1(OpeningHours::days().at(i).key);
        auto* line = new QWidget;
        // The widgets inside carry the same names in every row; the day's key here tells the rows
        // apart.
        line->setObjectName(QStringLiteral("hoursRow-") + key);
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        QLabel* day = makeLabel(SalonTexts::dayName(i), AppFonts::text(14, QFont::Medium), AppColors::text,
                                QStringLiteral("dayName"));
        day->setFixedWidth(100);
        row->addWidget(day);
        DayRow parts;
        parts.open = new ToggleSwitch;
        parts.open->setObjectName(QStringLiteral("daySwitch"));
        parts.open->setChecked(m_form.day(i).isOpen);
        // Connected after setChecked, because showDay(i) needs row i in m_rows, which is appended
        // only further down; a toggle during setup would index past the end.
        connect(parts.open, &ToggleSwitch::toggled, this, [this, i](bool on) {
            m_form.setOpen(i, on);
            showDay(i);
        });
        row->addWidget(parts.open);
        row->addSpacing(8);

        parts.times = new QStackedWidget;
        auto* times = new QWidget;
        auto* pair = new QHBoxLayout(times);
        pair->setContentsMargins(0, 0, 0, 0);
        pair->setSpacing(8);
        parts.from = timeBox(m_form.day(i).open, QStringLiteral("openTime"));
        // textActivated fires only for a user's choice, so filling the box from code writes
        // nothing back to the form.
        connect(parts.from, &QComboBox::textActivated, this, [this, i](const QString& t) { m_form.setOpenTime(i, t); });
        parts.to = timeBox(m_form.day(i).close, QStringLiteral("closeTime"));
        connect(parts.to, &QComboBox::textActivated, this, [this, i](const QString& t) { m_form.setCloseTime(i, t); });
        pair->addWidget(parts.from);
        pair->addWidget(makeLabel(QStringLiteral("-"), AppFonts::text(14), AppColors::textSecondary));
        pair->addWidget(parts.to);
        pair->addStretch(1);
        parts.times->addWidget(times);
        // Page 1 of the stack, for a closed day. The time boxes live on unseen on page 0 and still
        // show their selection when the day is opened again.
        parts.times->addWidget(makeLabel(i18n::tr("common_closed"), AppFonts::text(14), AppColors::textMuted,
                                         QStringLiteral("dayClosed")));
        parts.times->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        row->addWidget(parts.times, 1);
        m_rows << parts;
        // A stack starts on its first page, so a closed day needs this call to show its closed
        // text.
        showDay(i);
        column->addWidget(line);
    }
    column->addSpacing(6);
    m_error = DialogParts::errorLine();
    column->addWidget(m_error);
    m_button = new QPushButton(i18n::tr("common_save"));
    m_button->setObjectName(QStringLiteral("saveHoursButton"));
    setButtonVariant(m_button, ButtonVariant::Primary);
    m_button->setCursor(Qt::PointingHandCursor);
    connect(m_button, &QPushButton::clicked, this, [this] { submit(); });
    column->addWidget(m_button);
}

QComboBox* HoursDialog::timeBox(const QString& current, const QString& objectName) {
    auto* box = new QComboBox;
    box->setObjectName(objectName);
    box->addItems(OpeningHours::timeChoices(current));
    // In a box that is not editable this selects only a matching item; without a match the first
    // choice would stay shown while the form still held current.
    box->setCurrentText(current);
    box->setFixedWidth(100);
    box->setMaxVisibleItems(12);
    return box;
}

void HoursDialog::showDay(int index) {
    const DayRow& row = m_rows.at(index);
    row.times->setCurrentIndex(m_form.day(index).isOpen ? 0 : 1);
}

void HoursDialog::submit() {
    // The optional is tested rather than the number, since index 0 is a valid day. A clash ends
    // here with that day named, the dialog still open and nothing written.
    if (const std::optional<int> day = m_form.dayClosingBeforeOpening()) {
        DialogParts::showError(m_error, i18n::tr("salon_hours_close_before_open", {{"day", SalonTexts::dayName(*day)}}));
        return;
    }
    DialogParts::writeChanges(this, m_button, m_error, m_handle, m_save, m_form.changes(), "Saving the opening hours");
}
