/*
 * Shows one appointment in a dialog and lets the user change its status or its member. The body is
 * built once from the appointment passed in and from the salon and team read at that moment. Both
 * kinds of change are turned into a Write, a function that takes the database and returns a task,
 * and go through writeAndClose. That coroutine locks the controls, waits for the write, then
 * either shows the error for another try or invalidates the appointments and closes the dialog.
 * The body may be destroyed during the wait, so what is needed afterwards is copied first.
 */
#include "app/ui/appointments/appointment_detail_dialog.h"

#include "app/core/providers/appointments_providers.h"
#include "app/core/providers/salon_providers.h"
#include "app/ui/kit/material_icon.h"
#include "app/core/services/translate.h"
#include "app/core/services/database_service.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/core/utils/currency_helper.h"
#include "app/ui/appointments/appointment_status.h"
#include "app/ui/kit/dialog_write.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/flow_layout.h"
#include "app/ui/kit/icon_text_button.h"
#include "platform/async/cloud_error.h"
#include "platform/async/detach.h"
#include "platform/state/container.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kLabelWidth = 120;

// A label in the fixed grey column and its value beside it, in the rest of the width.
QWidget* detailRow(const QString& label, QWidget* value) {
    // The row has no parent until the caller puts it in a layout. The caption wraps inside its
    // fixed width and stays at the top, so a value of several lines starts level with it.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(12);
    auto* caption = makeLabel(label, AppFonts::text(13), AppColors::textSecondary);
    caption->setFixedWidth(kLabelWidth);
    caption->setWordWrap(true);
    layout->addWidget(caption, 0, Qt::AlignTop);
    layout->addWidget(value, 1);
    return row;
}

QWidget* textRow(const QString& label, const QString& text, const QString& objectName) {
    auto* value = makeLabel(text, AppFonts::text(14, QFont::Medium), AppColors::textStrong, objectName);
    value->setWordWrap(true);
    return detailRow(label, value);
}

QWidget* optionChips(const QStringList& options) {
    auto* chips = new QWidget;
    chips->setObjectName(QStringLiteral("detailOptions"));
    auto* flow = new FlowLayout(chips, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const QString& option : options) {
        auto* chip = makeLabel(option, AppFonts::text(12), AppColors::brandInk);
        chip->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 8px; padding: 3px 8px; }")
                                .arg(AppColors::brandPale.name()));
        flow->addWidget(chip);
    }
    return chips;
}

}  // namespace

// Picks the active members who can do the service, in team order. A member with no assigned
// services counts as able to do all of them. If nobody qualifies, every active member is offered
// instead: with A active for "Cut" only and B inactive, asking for "Color" gives A. The result is
// empty only when the team has no active member.
QList<TeamMemberModel> assignableMembers(const QList<TeamMemberModel>& team, const QString& serviceName) {
    QList<TeamMemberModel> active;
    std::copy_if(team.begin(), team.end(), std::back_inserter(active), [](const auto& m) { return m.isActive(); });
    QList<TeamMemberModel> qualifying;
    std::copy_if(active.begin(), active.end(), std::back_inserter(qualifying), [&](const TeamMemberModel& m) {
        return m.assignedServiceNames().isEmpty() || m.assignedServiceNames().contains(serviceName);
    });
    return qualifying.isEmpty() ? active : qualifying;
}

void showAppointmentDetailDialog(QWidget* context, state::Container& container, const AppointmentModel& appointment,
                                 std::shared_ptr<const DatabaseService> db) {
    if (!context) return;
    // The opener is held weakly, because its widget can be destroyed while the dialog is open. The
    // container is captured by reference, so it must outlive the dialog; the appointment is
    // copied.
    QPointer<QWidget> opener(context);
    std::function<QWidget*(DialogHandle<>)> body = [&container, appointment, db, opener](DialogHandle<> handle) {
        return new AppointmentDetailBody(container, appointment, db, opener, handle);
    };
    // Nobody waits for the dialog: it closes itself when a change is written.
    async::detach(showDesktopDialog<>(context->window(), i18n::tr("appointments_detail"), body),
                  QStringLiteral("The appointment's detail"));
}

AppointmentDetailBody::AppointmentDetailBody(state::Container& container, const AppointmentModel& appointment,
                                             std::shared_ptr<const DatabaseService> db, QWidget* opener,
                                             DialogHandle<> handle, QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_appointment(appointment),
      m_db(std::move(db)),
      m_opener(opener),
      m_handle(handle) {
    setObjectName(QStringLiteral("appointmentDetail"));
    // The salon and the team as last received, read once: the dialog does not follow them.
    const std::optional<SalonModel> salon = container.read(ownerSalonProvider).valueOr(std::nullopt);
    // A team that has no value yet reads as an empty list, which leaves the dialog without the
    // member choice rather than making it wait.
    const QList<TeamMemberModel> team = container.read(ownerTeamProvider).valueOr({});
    // Without a salon the price is still shown, in the default currency.
    const QString currency = salon ? salon->currency() : CurrencyHelper::defaultCurrency;
    const AppointmentModel& a = m_appointment;
    // Appointment times are the salon's wall clock held in the UTC fields.
    const QDateTime when = a.dateTime().toUTC();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(textRow(i18n::tr("common_client"), a.clientName().value_or(i18n::tr("common_unknown")),
                              QStringLiteral("detailClient")));
    column->addWidget(textRow(i18n::tr("common_service"), a.serviceName(), QStringLiteral("detailService")));
    // The options row appears only when there is a list and it has entries, so neither a missing
    // nor an empty list leaves a caption without chips.
    if (a.selectedOptions() && !a.selectedOptions()->isEmpty())
        column->addWidget(detailRow(i18n::tr("common_options"), optionChips(*a.selectedOptions())));
    column->addWidget(textRow(i18n::tr("common_date"),
                              QLocale().toString(when.date(), QStringLiteral("dddd d MMM yyyy")),
                              QStringLiteral("detailDate")));
    column->addWidget(
        textRow(i18n::tr("common_time"), when.toString(QStringLiteral("HH:mm")), QStringLiteral("detailTime")));
    column->addWidget(textRow(i18n::tr("common_duration"),
                              i18n::tr("common_n_min", {{QStringLiteral("n"), QString::number(a.durationMinutes())}}),
                              QStringLiteral("detailDuration")));
    column->addWidget(textRow(i18n::tr("common_price"), CurrencyHelper::format(a.price(), currency),
                              QStringLiteral("detailPrice")));
    // The badge sits in a holder with a stretch after it, since detailRow gives its value all the
    // remaining width and would otherwise stretch the badge.
    auto* badgeHolder = new QWidget;
    auto* badgeRow = new QHBoxLayout(badgeHolder);
    badgeRow->setContentsMargins(0, 0, 0, 0);
    badgeRow->addWidget(makeStatusBadge(a.status()));
    badgeRow->addStretch(1);
    column->addWidget(detailRow(i18n::tr("common_status"), badgeHolder));
    if (a.assignedMemberName())
        column->addWidget(textRow(i18n::tr("appointments_assign_to"), *a.assignedMemberName(),
                                  QStringLiteral("detailAssignee")));
    column->addSpacing(16);

    addStatusButtons(column);
    const QList<TeamMemberModel> members = assignableMembers(team, a.serviceName());
    if (!members.isEmpty()) addMemberChoice(column, members);
    // The error label is created hidden and placed under the controls. It exists before any button
    // can be clicked, which writeAndClose relies on when it hides or fills it.
    m_error = makeLabel(QString(), AppFonts::text(13), AppColors::danger, QStringLiteral("formError"));
    m_error->setWordWrap(true);
    m_error->hide();
    column->addWidget(m_error);
}

// Offers the statuses the appointment can move to, leaving out its present one. An upcoming
// appointment gets completed and cancelled; a completed one gets cancelled and upcoming; a
// cancelled one gets completed and upcoming. A status outside these three gets the same two
// buttons as upcoming.
void AppointmentDetailBody::addStatusButtons(QVBoxLayout* column) {
    struct Action {
        MaterialIcon icon;
        const char* key;
        QLatin1StringView target;
        QString objectName;
        bool shown;
    };
    const QString& status = m_appointment.status();
    const bool closed = status == AppointmentStatus::cancelled || status == AppointmentStatus::completed;
    const Action actions[] = {
        {MaterialIcon::checkCircle, i18n::key("appointments_mark_completed"), AppointmentStatus::completed,
         QStringLiteral("markCompleted"), status != AppointmentStatus::completed},
        {MaterialIcon::cancel, i18n::key("appointments_cancel"), AppointmentStatus::cancelled,
         QStringLiteral("cancelAppointment"), status != AppointmentStatus::cancelled},
        {MaterialIcon::replay, i18n::key("appointments_mark_upcoming"), AppointmentStatus::upcoming,
         QStringLiteral("markUpcoming"), closed},
    };
    for (const Action& action : actions) {
        if (!action.shown) continue;
        // Each button takes the colour of the status it sets.
        const QColor colour = appointmentStatusColor(QString(action.target));
        auto* button = new QPushButton(materialIcon(action.icon, Qt::white, 20), i18n::tr(action.key));
        button->setObjectName(action.objectName);
        button->setIconSize(QSize(20, 20));
        button->setCursor(Qt::PointingHandCursor);
        button->setMinimumHeight(44);
        // The icon beside its label in the middle, on the label's leading side in either direction.
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 10px;"
                                             " font-weight: 600; padding: 0 16px; %3 }"
                                             "QPushButton:hover { background: %2; }")
                                  .arg(colour.name(), colour.darker(110).name(), QLatin1String(kIconWithTextRule)));
        // The click handler keeps its own copy of the target, because the table of actions is gone
        // when this method returns.
        const QString target(action.target);
        connect(button, &QPushButton::clicked, this, [this, target] { setStatus(target); });
        column->addWidget(button);
        // Each control that can start a write is listed in m_controls, so that writeAndClose can
        // disable them all together. A new control of this kind must be added there too.
        m_controls << button;
    }
}

void AppointmentDetailBody::addMemberChoice(QVBoxLayout* column, const QList<TeamMemberModel>& members) {
    column->addSpacing(12);
    column->addWidget(makeLabel(i18n::tr("appointments_assign_to_member"),
                                AppFonts::text(13, QFont::DemiBold), AppColors::textSecondary,
                                QStringLiteral("assignLabel")));
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* icon = new QLabel;
    icon->setPixmap(materialPixmap(MaterialIcon::person, AppColors::textSecondary, 22));
    row->addWidget(icon);
    m_members = new QComboBox;
    m_members->setObjectName(QStringLiteral("assignMember"));
    m_members->addItem(i18n::tr("appointments_unassigned"));  // no data: no member
    for (const TeamMemberModel& member : members) m_members->addItem(member.name(), member.id());
    // findData gives -1 when the assigned member is not among those offered, and no assigned
    // member gives -1 as well. Both fall back to row 0, the unassigned entry; a member found in
    // row 2 keeps row 2.
    const int current = m_appointment.assignedMemberId() ? m_members->findData(*m_appointment.assignedMemberId()) : -1;
    m_members->setCurrentIndex(std::max(current, 0));
    // The activated signal comes only from the user's choice, so setting the initial row writes
    // nothing. It also comes when the user picks the row already shown.
    connect(m_members, &QComboBox::activated, this, &AppointmentDetailBody::chooseMember);
    m_controls << m_members;
    row->addWidget(m_members, 1);
    column->addLayout(row);
}

void AppointmentDetailBody::setStatus(const QString& status) {
    const QString id = m_appointment.id();
    // The Write captures the id and status by value and not the body, so it does not depend on the
    // body's lifetime.
    Write write = [id, status](const DatabaseService& db) { return db.updateAppointmentStatus(id, status); };
    async::detach(writeAndClose(std::move(write)), QStringLiteral("Changing an appointment's status"));
}

// Turns the chosen row into one of three outcomes: a member's row assigns, the unassigned row
// removes an existing assignment, and the unassigned row on an appointment without a member leaves
// the Write empty. An empty Write is still passed on, and writeAndClose then closes the dialog
// without touching the database.
void AppointmentDetailBody::chooseMember(int index) {
    const QString id = m_appointment.id();
    // Row 0 was added without data, so its QVariant is invalid; that is what tells it from a
    // member, not its translated text.
    const QVariant memberId = m_members->itemData(index);
    Write write;
    if (memberId.isValid()) {
        const QString name = m_members->itemText(index);
        write = [id, memberId = memberId.toString(), name](const DatabaseService& db) {
            // The member's name is taken from the row and stored along with the id.
            return db.assignAppointment(id, memberId, name);
        };
    } else if (m_appointment.assignedMemberId() || m_appointment.assignedMemberName()) {
        // "Non assigné" on an assigned appointment takes it off its member.
        write = [id](const DatabaseService& db) { return db.unassignAppointment(id); };
    }
    async::detach(writeAndClose(std::move(write)), QStringLiteral("Assigning an appointment"));
}

// Runs detached, so it must handle its own failures and the loss of the body. The Write is taken
// by value: it lives in the coroutine's frame, and its captures remain valid while the task is
// suspended. After the wait, members may be used only once self has been checked.
QCoro::Task<> AppointmentDetailBody::writeAndClose(Write write) {
    QPointer<AppointmentDetailBody> self(this);
    // What the rest needs once the body may be gone.
    const DialogHandle<> handle = m_handle;
    // A pointer to the container is kept in the frame, since reaching it through m_container after
    // the wait would go through a body that may no longer exist.
    state::Container* container = &m_container;
    const QPointer<QWidget> opener = m_opener;
    if (write) {
        // Disabling the controls before the first suspension prevents a second choice from
        // starting another write while this one is pending. An error from an earlier try is hidden
        // at the same time.
        for (QWidget* control : m_controls) control->setEnabled(false);
        m_error->hide();
        std::optional<QString> failure;
        // The try covers both the call that creates the task and the wait for it, so an exception
        // from either becomes the message.
        try {
            QCoro::Task<> writing = write(*m_db);
            QCoro::Task<> held = whileWriting(handle, std::move(writing));
            co_await std::move(held);
        } catch (const std::exception& e) {
            failure = i18n::tr("common_save_failed", {{"code", async::asCloudError(e).code()}});
        }
        // A failure leaves without invalidating or closing. If the body is gone there is nowhere
        // to show the message, so the coroutine just ends.
        if (failure) {
            // Nothing changed: the dialog stays as it is for another try.
            if (!self) co_return;
            for (QWidget* control : m_controls) control->setEnabled(true);
            m_error->setText(*failure);
            m_error->show();
            co_return;
        }
    }
    // Reached after a successful write and also with an empty Write. It does not depend on the
    // body, so the appointments are invalidated even if the dialog went away during the write.
    container->invalidate(ownerAppointmentsRangeProvider);
    // The handle is used only while the opener still exists. The invalidation comes before it and
    // does not need the opener.
    if (opener) handle.close();
}
