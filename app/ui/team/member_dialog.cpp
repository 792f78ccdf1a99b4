/*
 * Builds the editing body for a stored team member and turns its buttons into writes. Clicks on
 * services and dates change m_form in memory, and nothing is written until save() asks the form
 * for its changes and passes them to the save action. remove() does not look at the form: it calls
 * the removal action once the user has confirmed. Both hand their write to DialogParts::runWrite
 * with the same buttons, error line and dialog handle.
 */
#include "app/ui/team/member_dialog.h"

#include "app/core/services/translate.h"
#include "app/ui/kit/confirm_dialog.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/flow_layout.h"
#include "app/ui/kit/material_icon.h"
#include "app/ui/salon/dialog_parts.h"
#include "app/ui/services/catalogue_look.h"
#include "app/ui/team/service_choice_view.h"
#include "app/ui/team/team_texts.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/style_roles.h"
#include "platform/async/clock.h"
#include "platform/async/detach.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLabel* heading(const QString& text) {
    return makeLabel(text, AppFonts::text(14, QFont::DemiBold), AppColors::text);
}

}  // namespace

// The form is moved in before the body is built, because the service view and the date pills work
// on m_form itself. The clock is read once here and not kept, while the name is kept for the
// question that remove() asks.
MemberDialog::MemberDialog(const TeamMemberModel& member, MemberEditForm form, Actions actions, async::Clock& clock,
                           DialogHandle<> handle, QWidget* parent)
    : QWidget(parent), m_name(member.name()), m_form(std::move(form)), m_actions(std::move(actions)), m_handle(handle) {
    setObjectName(QStringLiteral("memberDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto* role = new QHBoxLayout;
    QLabel* caption = makeLabel(i18n::tr("team_role"), AppFonts::text(14), AppColors::textSecondary);
    caption->setFixedWidth(100);
    role->addWidget(caption, 0, Qt::AlignTop);
    role->addWidget(makeLabel(TeamTexts::roleLabel(member.role()), AppFonts::text(14, QFont::Medium), AppColors::text,
                              QStringLiteral("memberRole")),
                    1, Qt::AlignTop);
    column->addLayout(role);

    column->addWidget(heading(i18n::tr("team_assigned_services")));
    // The view gets a reference to the form's own choice, not a copy, so a chip click is already
    // in m_form when save() runs.
    if (m_form.services.hasServices()) column->addWidget(new ServiceChoiceView(m_form.services));
    else column->addWidget(makeLabel(i18n::tr("salon_no_services"), AppFonts::text(13), AppColors::textSecondary,
                                     QStringLiteral("noServices")));

    column->addWidget(heading(i18n::tr("team_unavailable_dates")));
    m_dates = new QWidget;
    m_dates->setObjectName(QStringLiteral("unavailableDates"));
    // The layout attaches itself to m_dates, where showDates() finds it again through
    // m_dates->layout().
    new FlowLayout(m_dates, 8, 8);
    m_dates->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_dates);
    auto* adding = new QHBoxLayout;
    adding->setSpacing(8);
    // The day is taken in local time: 23:30 UTC on 9 March gives 10 March at UTC+1.
    m_newDate = new QDateEdit(clock.now().toLocalTime().date());
    m_newDate->setObjectName(QStringLiteral("newUnavailableDate"));
    m_newDate->setCalendarPopup(true);
    m_newDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    adding->addWidget(m_newDate);
    auto* addDate = new QPushButton(materialIcon(MaterialIcon::add, AppColors::brand, 18), i18n::tr("team_add_unavailable_date"));
    addDate->setObjectName(QStringLiteral("addUnavailableDateButton"));
    addDate->setCursor(Qt::PointingHandCursor);
    connect(addDate, &QPushButton::clicked, this, [this] {
        m_form.addUnavailableDate(m_newDate->date());
        showDates();
    });
    adding->addWidget(addDate);
    adding->addStretch(1);
    column->addLayout(adding);
    showDates();

    m_error = DialogParts::errorLine();
    column->addWidget(m_error);
    m_save = new QPushButton(i18n::tr("common_save"));
    m_save->setObjectName(QStringLiteral("saveMemberButton"));
    setButtonVariant(m_save, ButtonVariant::Primary);
    m_save->setCursor(Qt::PointingHandCursor);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    column->addWidget(m_save);
    m_delete = new QPushButton(i18n::tr("team_delete_member"));
    m_delete->setObjectName(QStringLiteral("deleteMemberButton"));
    m_delete->setStyleSheet(QStringLiteral("QPushButton { color: %1; border-color: %1; }").arg(AppColors::danger.name()));
    m_delete->setCursor(Qt::PointingHandCursor);
    connect(m_delete, &QPushButton::clicked, this, [this] { async::detach(remove(), "Removing a team member"); });
    column->addWidget(m_delete);
}

// Rebuilds the pills from the form after each click that adds or removes a date, so the form stays
// the one record of the dates and the widgets hold no state of their own.
void MemberDialog::showDates() {
    CatalogueLook::clear(m_dates->layout());
    const QStringList days = m_form.unavailableDates();
    if (days.isEmpty())
        m_dates->layout()->addWidget(makeLabel(i18n::tr("team_no_unavailable_dates"), AppFonts::text(13),
                                               AppColors::textSecondary, QStringLiteral("noUnavailableDates")));
    for (const QString& day : days) {
        auto* pill = new QFrame;
        pill->setObjectName(QStringLiteral("unavailableDate"));
        // The selector names the pill, so its background and rounding do not spread to the label
        // and button inside it.
        pill->setStyleSheet(QStringLiteral("#unavailableDate { background: %1; border-radius: 14px; }").arg(AppColors::hover.name()));
        auto* line = new QHBoxLayout(pill);
        line->setContentsMargins(12, 2, 4, 2);
        line->setSpacing(4);
        // A day listed as "2025-03-09" is shown as 09/03/2025. Text that does not parse is shown
        // as it stands, and can still be removed because the button below passes on the listed
        // text, not the displayed one.
        const QDate date = QDate::fromString(day, QStringLiteral("yyyy-MM-dd"));
        line->addWidget(makeLabel(date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : day, AppFonts::text(13),
                                  AppColors::text, QStringLiteral("unavailableDateText")));
        QToolButton* remove = CatalogueLook::iconButton(MaterialIcon::close, AppColors::textSecondary,
                                                        i18n::tr("team_remove_date"), QStringLiteral("removeDateButton"), 14);
        connect(remove, &QToolButton::clicked, this, [this, day] {
            m_form.removeUnavailableDate(day);
            showDates();
        });
        line->addWidget(remove);
        m_dates->layout()->addWidget(pill);
    }
}

void MemberDialog::save() {
    const QList<DatabaseService::ListEdit> edits = m_form.changes();
    if (edits.isEmpty()) {  // nothing changed: nothing to write
        m_handle.close();
        return;
    }
    // The function and the edits are copied into the closure, so it does not need to reach them
    // through the dialog while the write runs.
    const auto write = m_actions.save;
    async::detach(DialogParts::runWrite(this, {m_save, m_delete}, m_error, m_handle, [write, edits] { return write(edits); }),
                  "Saving a team member");
}

// Runs as a coroutine because it has to wait for the user's answer before it starts the write.
QCoro::Task<> MemberDialog::remove() {
    QPointer<MemberDialog> self(this);
    QCoro::Task<std::optional<bool>> asking =
        showConfirmDialog(window(), i18n::tr("team_delete_confirm"), i18n::tr("team_delete_desc", {{"name", m_name}}),
                          i18n::tr("common_cancel"), i18n::tr("common_delete"), true);
    const std::optional<bool> confirmed = co_await std::move(asking);
    // An empty answer and a plain no both differ from true and end here. The dialog may also have
    // been destroyed during the wait, so self is checked before a member is used again.
    if (confirmed != true || !self) co_return;
    QCoro::Task<> removing = DialogParts::runWrite(this, {m_save, m_delete}, m_error, m_handle, m_actions.remove);
    co_await std::move(removing);
}
