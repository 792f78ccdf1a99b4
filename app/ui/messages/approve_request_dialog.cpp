/*
 * Shows the dialog in which an owner turns a custom request into a service, with chips to choose a
 * team member. open hands openDialog a builder; the dialog then copies its fields into an
 * ApprovalForm, which gives either a service or the text of an error. confirm passes the service
 * to the submit function and waits: success completes the handle with true, while a failure is
 * shown and allows another try. The chosen member is an index shared by m_members and m_choices.
 */
#include "app/ui/messages/approve_request_dialog.h"

#include "app/core/services/translate.h"
#include "app/ui/kit/dialog_buttons.h"
#include "app/ui/kit/dialog_write.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/flow_layout.h"
#include "app/ui/kit/member_avatar.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/style_roles.h"
#include "platform/async/cloud_error.h"
#include "platform/async/detach.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kDialogWidth = 460;

QLabel* fieldLabel(const QString& text, const QString& objectName = QString()) {
    return makeLabel(text, AppFonts::text(13, QFont::DemiBold), AppColors::textSecondary, objectName);
}

QLineEdit* field(const QString& objectName, const QString& text = QString(), const QString& hint = QString()) {
    auto* edit = new QLineEdit(text);
    edit->setObjectName(objectName);
    edit->setPlaceholderText(hint);
    edit->setMinimumHeight(40);
    return edit;
}

// A label above its field.
QVBoxLayout* labelled(QLabel* label, QWidget* input) {
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    column->addWidget(label);
    column->addWidget(input);
    return column;
}

}  // namespace

MemberChoice::MemberChoice(const TeamMemberModel& member, QWidget* parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("memberChoice"));
    setCursor(Qt::PointingHandCursor);
    // The button's own text is not drawn, as paintEvent leaves it out; the label below shows the
    // name.
    setText(member.name());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 5, 14, 5);
    row->setSpacing(8);
    auto* avatar = new MemberAvatar(member.name(), member.photoUrl().value_or(QString()), 13);
    // Presses on the avatar and the name pass straight to the button beneath, which handles clicks
    // for the whole chip.
    avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(avatar);
    m_name = makeLabel(member.name(), AppFonts::text(13), AppColors::textStrong, QStringLiteral("memberChoiceName"));
    m_name->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_name);
}

void MemberChoice::setChosen(bool chosen) {
    m_chosen = chosen;
    m_name->setFont(AppFonts::text(13, chosen ? QFont::DemiBold : QFont::Normal));
    // Border and fill are painted by hand from m_chosen, so a change of it needs a repaint.
    update();
}

void MemberChoice::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal pen = m_chosen ? 2 : 1;
    p.setPen(QPen(m_chosen ? AppColors::brand : AppColors::borderStrong, pen));
    p.setBrush(m_chosen ? AppColors::brandPale : QColor(Qt::white));
    // Qt centres a stroke on its path, so the frame is pulled in by half the pen to keep the
    // border inside the widget. A chosen chip of 100 by 40 has a pen of 2: the frame starts at 1,1
    // and measures 98 by 38, and its radius of 19 makes the ends fully round.
    const QRectF frame = QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
    p.drawRoundedRect(frame, frame.height() / 2, frame.height() / 2);
}

QCoro::Task<std::optional<bool>> ApproveRequestDialog::open(QWidget* window, MessageModel request,
                                                            QList<TeamMemberModel> members, Submit submit) {
    // The dialog receives its own copies of request, members and submit, so later changes to the
    // caller's objects do not reach it.
    std::function<QWidget*(DialogHandle<bool>)> build = [request, members, submit](DialogHandle<bool> handle) {
        return new ApproveRequestDialog(request, members, submit, handle);
    };
    return openDialog<bool>(window, kDialogWidth, build);
}

ApproveRequestDialog::ApproveRequestDialog(MessageModel request, QList<TeamMemberModel> members, Submit submit,
                                           DialogHandle<bool> handle, QWidget* parent)
    : CardFrame(CardStyle{.radius = 16}, parent),
      m_request(std::move(request)),
      m_members(std::move(members)),
      m_submit(std::move(submit)),
      m_handle(handle) {
    setObjectName(QStringLiteral("approveRequestDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 18);
    column->setSpacing(14);
    auto* title = makeLabel(i18n::tr("messages_create_service"), AppFonts::text(18, QFont::DemiBold),
                            AppColors::textStrong, QStringLiteral("approveTitle"));
    title->setWordWrap(true);
    column->addWidget(title);

    m_name = field(QStringLiteral("serviceName"), QString(), i18n::tr("messages_service_name_hint"));
    column->addLayout(labelled(fieldLabel(i18n::tr("messages_service_name")), m_name));
    // Number entry, though any text is taken: what does not read is said below.
    m_price = field(QStringLiteral("servicePrice"));
    m_price->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_duration = field(QStringLiteral("serviceDuration"), QStringLiteral("30"));
    m_duration->setInputMethodHints(Qt::ImhDigitsOnly);
    auto* numbers = new QHBoxLayout;
    numbers->setSpacing(12);
    numbers->addLayout(labelled(fieldLabel(i18n::tr("messages_price")), m_price), 1);
    numbers->addLayout(labelled(fieldLabel(i18n::tr("messages_duration")), m_duration), 1);
    column->addLayout(numbers);

    // Without members the whole section is left out and no chip can call choose, so the form
    // carries no member name.
    if (!m_members.isEmpty()) {
        column->addWidget(fieldLabel(i18n::tr("messages_assign_to"), QStringLiteral("assignToLabel")));
        auto* chips = new QWidget;
        chips->setObjectName(QStringLiteral("memberChoices"));
        auto* flow = new FlowLayout(chips, 8, 8);
        flow->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < m_members.size(); ++i) {
            auto* choice = new MemberChoice(m_members.at(i));
            // The index is captured by value. Chips are appended in the order of m_members, so the
            // same number finds both the member and its chip.
            connect(choice, &QAbstractButton::clicked, this, [this, i] { choose(i); });
            flow->addWidget(choice);
            m_choices << choice;
        }
        column->addWidget(chips);
    }

    m_error = makeLabel(QString(), AppFonts::text(13), AppColors::danger, QStringLiteral("approveError"));
    m_error->setWordWrap(true);
    m_error->hide();
    column->addWidget(m_error);

    const DialogButtons buttons =
        makeDialogButtons({i18n::tr("common_cancel"), QStringLiteral("approveCancel")},
                          {i18n::tr("common_confirm"), QStringLiteral("approveConfirm")}, ButtonVariant::Primary);
    m_confirm = buttons.action;
    connect(buttons.cancel, &QPushButton::clicked, this, [this] { m_handle.close(); });
    connect(m_confirm, &QPushButton::clicked, this,
            [this] { async::detach(confirm(), QStringLiteral("Approving a custom request")); });
    column->addLayout(buttons.row);
}

void ApproveRequestDialog::choose(int member) {
    // A tap on the chosen member takes the choice back.
    m_chosen = m_chosen == member ? std::nullopt : std::optional<int>(member);
    // An unset optional equals no index, so taking the choice back clears every chip. With member
    // 1 chosen, a tap on 2 sets chip 2 and clears chip 1 in the same pass.
    for (int i = 0; i < m_choices.size(); ++i) m_choices.at(i)->setChosen(m_chosen == i);
}

ApprovalForm ApproveRequestDialog::form() const {
    ApprovalForm f;
    f.name = m_name->text();
    f.price = m_price->text();
    f.duration = m_duration->text();
    if (m_chosen) f.memberName = m_members.at(*m_chosen).name();
    return f;
}

void ApproveRequestDialog::showError(const QString& text) {
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
}

QCoro::Task<> ApproveRequestDialog::confirm() {
    // The disabled button doubles as the sign that a submission is running, so a second call
    // meanwhile does nothing.
    if (!m_confirm->isEnabled()) co_return;
    const std::variant<MessageService::ApprovedService, QString> read = form().read(m_request);
    if (const QString* problem = std::get_if<QString>(&read)) {
        showError(*problem);
        co_return;
    }
    // An error left from an earlier try disappears before the wait begins.
    showError(QString());
    m_confirm->setEnabled(false);
    QPointer<ApproveRequestDialog> self(this);
    // This copy lives in the coroutine's own frame. After the wait the dialog may be gone, and
    // m_handle with it.
    const DialogHandle<bool> handle = m_handle;
    std::optional<async::CloudError> failure;
    try {
        QCoro::Task<> submitting = m_submit(std::get<MessageService::ApprovedService>(read));
        QCoro::Task<> held = whileWriting(handle, std::move(submitting));
        co_await std::move(held);
    } catch (const std::exception& error) {
        // Converting every exception to a CloudError gives the message below a code to show,
        // whatever was thrown.
        failure = async::asCloudError(error);
    }
    if (!failure) {
        // Comes before the test of self because it needs only the copied handle, so success is
        // reported even if the widget has been destroyed.
        handle.complete(true);
        co_return;
    }
    if (!self) co_return;
    // Needed for another try, since confirm returns at once while the button is disabled. The
    // fields still hold what was typed.
    m_confirm->setEnabled(true);
    showError(i18n::tr("messages_approve_failed", {{QStringLiteral("error"), failure->code()}}));
}
