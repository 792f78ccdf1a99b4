/*
 * Collects a new team member in m_form and hands the finished model to the add function. The input
 * fields and the service view write into the form as the user works, so save() reads no widget. It
 * lets the form judge the input and, if that yields a member, starts the write through
 * DialogParts::runWrite.
 */
#include "app/ui/team/new_member_dialog.h"

#include "app/core/services/translate.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/salon/dialog_parts.h"
#include "app/ui/team/service_choice_view.h"
#include "app/ui/team/team_texts.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/style_roles.h"
#include "platform/async/clock.h"
#include "platform/async/detach.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

// The clock is kept by reference and read when the button is clicked, so it must outlive the
// dialog.
NewMemberDialog::NewMemberDialog(NewMemberForm form, QString salonId, Add add, async::Clock& clock,
                                 DialogHandle<> handle, QWidget* parent)
    : QWidget(parent),
      m_form(std::move(form)),
      m_salonId(std::move(salonId)),
      m_add(std::move(add)),
      m_clock(clock),
      m_handle(handle) {
    setObjectName(QStringLiteral("newMemberDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto* name = new QLineEdit(m_form.name);
    name->setObjectName(QStringLiteral("memberNameField"));
    connect(name, &QLineEdit::textEdited, this, [this](const QString& t) { m_form.name = t; });
    column->addWidget(DialogParts::labelled(i18n::tr("common_name"), name));

    m_role = new QComboBox;
    m_role->setObjectName(QStringLiteral("memberRoleField"));
    m_role->addItem(TeamTexts::roleLabel(QString(TeamRole::member)), QString(TeamRole::member));
    m_role->addItem(TeamTexts::roleLabel(QString(TeamRole::gerant)), QString(TeamRole::gerant));
    // The index follows the order of the two addItem calls above, employee at 0 and manager at 1.
    // It is set before the change handler is connected, which is why the PIN row's first
    // visibility is set separately below.
    m_role->setCurrentIndex(m_form.isManager() ? 1 : 0);
    column->addWidget(DialogParts::labelled(i18n::tr("team_role"), m_role));

    m_pin = new QLineEdit;
    m_pin->setObjectName(QStringLiteral("memberPinField"));
    m_pin->setEchoMode(QLineEdit::Password);
    m_pin->setMaxLength(6);
    m_pin->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    // Letters are refused while typing, but a short entry such as "123" or an empty one is
    // accepted here, so the length is left for m_form.save() to judge.
    m_pin->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), m_pin));
    connect(m_pin, &QLineEdit::textEdited, this, [this](const QString& t) { m_form.pin = t; });
    m_pinRow = DialogParts::labelled(i18n::tr("team_pin"), m_pin);
    m_pinRow->setVisible(m_form.isManager());
    column->addWidget(m_pinRow);
    // The item's data holds the role value, while its text is only the translated label. The role
    // is stored first so that isManager() answers for the new choice. Hiding the row clears
    // nothing: a PIN typed earlier is there again when the user switches back to manager.
    connect(m_role, &QComboBox::currentIndexChanged, this, [this] {
        m_form.role = m_role->currentData().toString();
        m_pinRow->setVisible(m_form.isManager());
    });

    column->addWidget(makeLabel(i18n::tr("team_assigned_services"), AppFonts::text(14, QFont::DemiBold), AppColors::text));
    if (m_form.services.hasServices()) column->addWidget(new ServiceChoiceView(m_form.services));
    else column->addWidget(makeLabel(i18n::tr("salon_no_services"), AppFonts::text(13), AppColors::textSecondary));

    m_error = DialogParts::errorLine();
    column->addWidget(m_error);
    m_button = new QPushButton(i18n::tr("common_add"));
    m_button->setObjectName(QStringLiteral("saveNewMemberButton"));
    setButtonVariant(m_button, ButtonVariant::Primary);
    m_button->setCursor(Qt::PointingHandCursor);
    connect(m_button, &QPushButton::clicked, this, [this] { save(); });
    column->addWidget(m_button);
}

// The form's outcome decides: ignored ends silently, invalid shows the translated message and
// leaves the dialog open, and otherwise the outcome carries the member to store.
void NewMemberDialog::save() {
    const NewMemberForm::Outcome outcome = m_form.save(m_salonId, m_clock.now());
    if (outcome.kind == NewMemberForm::Outcome::Kind::ignored) return;
    if (outcome.kind == NewMemberForm::Outcome::Kind::invalid) {
        DialogParts::showError(m_error, i18n::tr(outcome.messageKey));
        return;
    }
    // Both are copied for the closure, since outcome is a local that ends with this call while the
    // write may still be running.
    const Add add = m_add;
    const TeamMemberModel member = outcome.member;
    async::detach(DialogParts::runWrite(this, {m_button}, m_error, m_handle, [add, member] { return add(member); }),
                  "Adding a team member");
}
