/*
 * Builds the form that adds or edits a service and runs its save and delete. Each field is filled
 * from m_form and writes every edit back to it, so the form holds the current state and the
 * widgets are not read at save time. runSave() asks the form for an outcome and passes a valid one
 * to the save action; runDelete() calls the remove action. Both disable the buttons while they
 * wait, close the dialog through its handle on success, and otherwise leave it open as typed.
 */
#include "app/ui/services/service_dialog.h"

#include "app/core/models/service_entry.h"
#include "app/core/providers/charges_enabled_provider.h"
#include "app/core/services/translate.h"
#include "app/core/utils/currency_helper.h"
#include "app/ui/kit/chip.h"
#include "app/ui/kit/dialog_write.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/flow_layout.h"
#include "app/ui/kit/icon_text_button.h"
#include "app/ui/kit/material_icon.h"
#include "app/ui/kit/toggle_switch.h"
#include "app/ui/services/option_steps_editor.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/style_roles.h"
#include "platform/async/cloud_error.h"
#include "platform/async/clock.h"
#include "platform/async/detach.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QLabel* caption(const QString& text) {
    return makeLabel(text, AppFonts::text(13, QFont::Medium), AppColors::textSecondary);
}

// A field under its caption.
QWidget* labelled(const QString& text, QWidget* field) {
    // The holder has no parent yet; the layout it is added to gives it one. The field becomes its
    // child, so hiding the holder hides both the caption and the field.
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(caption(text));
    column->addWidget(field);
    return holder;
}

QLineEdit* lineField(const QString& text, const QString& objectName) {
    auto* field = new QLineEdit(text);
    field->setObjectName(objectName);
    return field;
}

// One payment mode: its radio mark and title, its description under it; a press anywhere on the
// row chooses it.
class PaymentModeRow : public QFrame {
public:
    // Adding the radio to the layout makes it a child of the row, which then owns it.
    PaymentModeRow(QRadioButton* radio, const QString& description) : m_radio(radio) {
        setCursor(Qt::PointingHandCursor);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(12, 8, 12, 8);
        column->setSpacing(2);
        column->addWidget(radio);
        auto* detail = makeLabel(description, AppFonts::text(12), AppColors::textSecondary);
        // Indents the description past the radio's mark.
        detail->setContentsMargins(26, 0, 0, 0);
        column->addWidget(detail);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        // click() acts like a press by the user and emits clicked, so the row and the radio lead
        // to the same handler. A press on the radio itself is handled there and does not reach the
        // row.
        if (event->button() == Qt::LeftButton) m_radio->click();
        QFrame::mousePressEvent(event);
    }

private:
    QRadioButton* m_radio;
};

}  // namespace

// The clock is held by reference and must outlive the dialog. The sections read m_form while they
// are built, so it is moved in first.
ServiceDialog::ServiceDialog(state::Container& container, ServiceForm form, Actions actions, async::Clock& clock,
                             DialogHandle<> handle, QWidget* parent)
    : QWidget(parent), m_form(std::move(form)), m_actions(std::move(actions)), m_clock(clock), m_handle(handle),
      m_watch(container, this) {
    setObjectName(QStringLiteral("serviceDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    m_name = lineField(m_form.name, QStringLiteral("serviceNameField"));
    // textEdited fires for the user's typing but not for setText(), so only real edits reach the
    // form.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& t) { m_form.name = t; });
    column->addWidget(labelled(i18n::tr("salon_service_name"), m_name));

    auto* numbers = new QHBoxLayout;
    numbers->setSpacing(12);
    m_price = lineField(m_form.price, QStringLiteral("servicePriceField"));
    // The hint picks a suitable on-screen keyboard but blocks no characters, so the field can
    // still hold text that is not a number.
    m_price->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(m_price, &QLineEdit::textEdited, this, [this](const QString& t) { m_form.price = t; });
    numbers->addWidget(labelled(i18n::tr("common_price") + QStringLiteral(" (") +
                                    CurrencyHelper::symbol(m_form.currency()) + u')',
                                m_price),
                       1);
    m_duration = lineField(m_form.duration, QStringLiteral("serviceDurationField"));
    m_duration->setInputMethodHints(Qt::ImhDigitsOnly);
    connect(m_duration, &QLineEdit::textEdited, this, [this](const QString& t) { m_form.duration = t; });
    numbers->addWidget(labelled(i18n::tr("salon_service_duration"), m_duration), 1);
    column->addLayout(numbers);

    m_category = new QComboBox;
    m_category->setObjectName(QStringLiteral("serviceCategoryField"));
    m_category->addItems(m_form.categories());
    // Connected only after the list is filled and the index set: addItems() selects the first
    // entry by itself, and an earlier connection would write that entry over the form's category.
    // A category not in the list gives index -1, which selects nothing and leaves the form's value
    // until the user picks another.
    m_category->setCurrentIndex(int(m_form.categories().indexOf(m_form.category)));
    connect(m_category, &QComboBox::currentTextChanged, this, [this](const QString& t) { m_form.category = t; });
    column->addWidget(labelled(i18n::tr("common_category"), m_category));

    column->addWidget(paymentSection());
    column->addWidget(optionsSection());
    // Null when the salon has no team, and the section is then left out.
    if (QWidget* members = membersSection()) column->addWidget(members);

    m_error = makeLabel(QString(), AppFonts::text(13), AppColors::danger, QStringLiteral("formError"));
    m_error->setWordWrap(true);
    m_error->hide();
    column->addWidget(m_error);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    // Only a stored service can be deleted, so a new one has just the add button and setBusy() has
    // to test for the other.
    if (m_form.isEditing()) {
        m_delete = new QPushButton(materialIcon(MaterialIcon::deleteOutline, AppColors::danger, 18),
                                   i18n::tr("common_delete"));
        m_delete->setObjectName(QStringLiteral("deleteServiceButton"));
        m_delete->setStyleSheet(QStringLiteral("QPushButton { color: %1; border-color: %1; }").arg(AppColors::danger.name()));
        m_delete->setCursor(Qt::PointingHandCursor);
        // The click handler cannot wait for the coroutine, so it is detached with a description of
        // the work.
        connect(m_delete, &QPushButton::clicked, this, [this] { async::detach(runDelete(), "Deleting a service"); });
        buttons->addWidget(m_delete, 1);
    }
    m_save = new QPushButton(m_form.isEditing() ? i18n::tr("common_save") : i18n::tr("common_add"));
    m_save->setObjectName(QStringLiteral("saveServiceButton"));
    setButtonVariant(m_save, ButtonVariant::Primary);
    m_save->setCursor(Qt::PointingHandCursor);
    connect(m_save, &QPushButton::clicked, this, [this] { async::detach(runSave(), "Saving a service"); });
    buttons->addWidget(m_save, 1);
    column->addLayout(buttons);
}

// Builds the choice of payment mode and the percentage field, which shows only for the percentage
// mode. The section starts hidden and follows the provider watched at its end.
QWidget* ServiceDialog::paymentSection() {
    m_payment = new QWidget;
    m_payment->setObjectName(QStringLiteral("paymentSection"));
    auto* column = new QVBoxLayout(m_payment);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(caption(i18n::tr("payment.section_label")));
    auto* box = new QFrame;
    box->setObjectName(QStringLiteral("paymentModes"));
    box->setStyleSheet(QStringLiteral("#paymentModes { border: 1px solid %1; border-radius: 10px; }").arg(AppColors::border.name()));
    auto* modes = new QVBoxLayout(box);
    modes->setContentsMargins(0, 4, 0, 4);
    modes->setSpacing(0);
    // Holds translation keys rather than texts; they are translated as each row is built.
    struct Mode {
        QLatin1StringView value;
        const char* title;
        const char* description;
    };
    const Mode choices[] = {
        {ServicePaymentMode::none, i18n::key("payment.mode_none"), i18n::key("payment.mode_none_desc")},
        {ServicePaymentMode::full, i18n::key("payment.mode_full"), i18n::key("payment.mode_full_desc")},
        {ServicePaymentMode::percentage, i18n::key("payment.mode_percentage"),
         i18n::key("payment.mode_percentage_desc")},
    };
    for (const Mode& mode : choices) {
        auto* radio = new QRadioButton(i18n::tr(mode.title));
        // The object name carries the mode, and setPaymentMode() compares it to find the radio to
        // check, so both must use the same prefix.
        radio->setObjectName(QStringLiteral("paymentMode-") + QString(mode.value));
        // An owned string for the handler, which runs long after the table of choices is gone.
        const QString value(mode.value);
        connect(radio, &QRadioButton::clicked, this, [this, value] { setPaymentMode(value); });
        m_modes << radio;
        modes->addWidget(new PaymentModeRow(radio, i18n::tr(mode.description)));
    }
    column->addWidget(box);

    m_percentage = lineField(m_form.percentage, QStringLiteral("paymentPercentageField"));
    m_percentage->setPlaceholderText(QStringLiteral("20"));
    m_percentage->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(m_percentage, &QLineEdit::textEdited, this, [this](const QString& t) { m_form.percentage = t; });
    m_percentageRow = labelled(i18n::tr("payment.percentage_label"), m_percentage);
    column->addWidget(m_percentageRow);
    // Needs every radio in m_modes and the percentage row in place, since it updates them all.
    setPaymentMode(m_form.paymentMode);

    // Only a salon whose payment account takes charges offers the rule; the mode held is saved
    // either way.
    m_payment->hide();
    // While the answer is loading or has failed the section stays hidden. The order of the tests
    // matters: value() is read only once there is one.
    m_watch.watch(ownerChargesEnabledProvider, [this](const state::AsyncValue<bool>& enabled) {
        m_payment->setVisible(enabled.hasValue() && !enabled.hasError() && enabled.value());
    });
    return m_payment;
}

// The one place where the mode changes, both at the start and on a press, so the form, the radios
// and the percentage row stay in step.
void ServiceDialog::setPaymentMode(const QString& mode) {
    m_form.paymentMode = mode;
    for (QRadioButton* radio : m_modes) {
        const bool current = radio->objectName() == QStringLiteral("paymentMode-") + mode;
        // Each radio is alone in its own row, and Qt's automatic exclusivity works only among
        // children of the same parent, so the others must be unchecked here. setChecked() does not
        // emit clicked, so this does not call back into the handler.
        radio->setChecked(current);
        QFont font = AppFonts::text(14, current ? QFont::DemiBold : QFont::Normal);
        radio->setFont(font);
    }
    // Hiding the row leaves the typed percentage in the form, so it is still there when the user
    // returns to that mode.
    m_percentageRow->setVisible(mode == ServicePaymentMode::percentage);
}

QWidget* ServiceDialog::optionsSection() {
    auto* section = new QWidget;
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    m_optionsRow = new QFrame;
    m_optionsRow->setObjectName(QStringLiteral("optionsRow"));
    auto* row = new QHBoxLayout(m_optionsRow);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(10);
    auto* icon = new QLabel;
    icon->setPixmap(materialPixmap(MaterialIcon::tune, AppColors::brand, 20));
    row->addWidget(icon);
    row->addWidget(makeLabel(i18n::tr("salon_service_with_options"), AppFonts::text(14, QFont::Medium), AppColors::text), 1);
    m_optionsSwitch = new ToggleSwitch;
    m_optionsSwitch->setObjectName(QStringLiteral("optionsSwitch"));
    // Set before the toggled connection below is made, so showing the stored state does not count
    // as a switch by the user.
    m_optionsSwitch->setChecked(m_form.optionsOn);
    row->addWidget(m_optionsSwitch);
    column->addWidget(m_optionsRow);

    m_optionsBody = new QWidget;
    auto* body = new QVBoxLayout(m_optionsBody);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(10);
    auto* hint = makeLabel(i18n::tr("salon_service_options_desc"), AppFonts::text(12), AppColors::textSecondary);
    hint->setWordWrap(true);
    body->addWidget(hint);
    m_steps = new OptionStepsEditor(m_form.steps, CurrencyHelper::symbol(m_form.currency()), m_clock);
    body->addWidget(m_steps);
    auto* addStep = new QPushButton(materialIcon(MaterialIcon::add, AppColors::brand, 18), i18n::tr("salon_add_step"));
    addStep->setObjectName(QStringLiteral("addStepButton"));
    addStep->setCursor(Qt::PointingHandCursor);
    keepIconWithText(addStep);
    connect(addStep, &QPushButton::clicked, this, [this] {
        // The form changes first and the editor is rebuilt afterwards, or the new step would not
        // show. The time comes from the injected clock, not from the system directly.
        m_form.steps.addStep(m_clock.now().toMSecsSinceEpoch());
        m_steps->rebuild();
    });
    body->addWidget(addStep);
    column->addWidget(m_optionsBody);

    // Captures only the dialog, so the copy held by the toggled handler stays valid after this
    // method returns.
    const auto showOptions = [this] {
        m_optionsBody->setVisible(m_form.optionsOn);
        m_optionsRow->setStyleSheet(QStringLiteral("#optionsRow { border-radius: 10px; background: %1; }")
                                        .arg(m_form.optionsOn ? AppColors::brandTint.name() : AppColors::hover.name()));
    };
    connect(m_optionsSwitch, &ToggleSwitch::toggled, this, [this, showOptions](bool on) {
        // The form may change its steps when the switch moves, so the editor is rebuilt before the
        // body is shown or hidden.
        m_form.setOptionsOn(on);
        m_steps->rebuild();
        showOptions();
    });
    showOptions();
    return section;
}

// Returns null for an empty team, which the constructor tests before adding the section.
QWidget* ServiceDialog::membersSection() {
    if (m_form.team().isEmpty()) return nullptr;
    auto* section = new QWidget;
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(caption(i18n::tr("salon_assigned_employees")));
    auto* chips = new QWidget;
    auto* flow = new FlowLayout(chips, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const TeamMemberModel& member : m_form.team()) {
        // An inactive member gets no chip and so cannot be switched here; the form's selection is
        // not touched.
        if (!member.isActive()) continue;
        auto* chip = new Chip(member.name());
        chip->setObjectName(QStringLiteral("memberChoice"));
        chip->setSelected(m_form.selectedMembers.contains(member.name()));
        const QString name = member.name();
        connect(chip, &Chip::clicked, this, [this, chip, name] {
            m_form.toggleMember(name);
            // The chip takes its state from the form after the change instead of flipping its own,
            // so it cannot drift from what will be saved.
            chip->setSelected(m_form.selectedMembers.contains(name));
        });
        flow->addWidget(chip);
    }
    column->addWidget(chips);
    return section;
}

void ServiceDialog::setBusy(bool busy) {
    m_save->setEnabled(!busy);
    if (m_delete) m_delete->setEnabled(!busy);
}

// An empty message clears the line and hides it, so it takes no room in the dialog.
void ServiceDialog::showError(const QString& message) {
    m_error->setText(message);
    m_error->setVisible(!message.isEmpty());
}

// The checks run before anything is disabled, so an ignored or invalid outcome leaves the buttons
// usable. An ignored one also leaves any message already on screen.
QCoro::Task<> ServiceDialog::runSave() {
    const ServiceForm::Outcome outcome = m_form.save();
    if (outcome.kind == ServiceForm::Outcome::Kind::ignored) co_return;
    if (outcome.kind == ServiceForm::Outcome::Kind::invalid) {
        showError(outcome.message);
        co_return;
    }
    showError(QString());
    // Done before the first wait, so a second press cannot start another write while this one
    // runs.
    setBusy(true);
    // The dialog may be destroyed while the write runs. The weak pointer tells whether it still
    // exists, and the copied handle can be used without touching any member.
    QPointer<ServiceDialog> self(this);
    const DialogHandle<> handle = m_handle;
    std::optional<QString> failure;
    try {
        QCoro::Task<> saving = m_actions.save(outcome);
        QCoro::Task<> held = whileWriting(handle, std::move(saving));
        co_await std::move(held);
    } catch (const std::exception& e) {
        const async::CloudError error = async::asCloudError(e);
        // A service that no longer exists gets its own message; any other failure shows its code.
        failure = error.code() == QLatin1String("not-found") ? i18n::tr("salon_service_missing")
                                                             : i18n::tr("common_save_failed", {{"code", error.code()}});
    }
    if (!failure) {
        // Uses only the local handle, so it needs no check that the dialog is still there.
        handle.close();
        co_return;
    }
    // Past this point members are used, so a dialog that is gone ends the coroutine here and its
    // failure is not shown.
    if (!self) co_return;
    setBusy(false);
    showError(*failure);
}

QCoro::Task<> ServiceDialog::runDelete() {
    setBusy(true);
    showError(QString());
    QPointer<ServiceDialog> self(this);
    const DialogHandle<> handle = m_handle;
    // Three endings are possible: removed, failed with an error, or not removed without one.
    bool removed = false;
    std::optional<QString> failure;
    try {
        QCoro::Task<bool> removing = m_actions.remove();
        QCoro::Task<bool> held = whileWriting(handle, std::move(removing));
        removed = co_await std::move(held);
    } catch (const std::exception& e) {
        failure = i18n::tr("common_save_failed", {{"code", async::asCloudError(e).code()}});
    }
    // Only a true result closes the dialog. After false with no error the buttons come back and no
    // message appears.
    if (removed) {
        handle.close();
        co_return;
    }
    if (!self) co_return;
    setBusy(false);
    // The message was cleared at the start, so without a failure there is nothing to show or hide.
    if (failure) showError(*failure);
}
