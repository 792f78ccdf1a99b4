/*
 * Collects a new charge and passes it to a write supplied by the caller. show() opens the dialog
 * frame with this form as its body, and both the button and Return in the amount field lead to
 * submit(). There the typed values are checked, the write is awaited, and the dialog then closes
 * or shows the error. m_busy covers the time of the write, during which the form may be destroyed,
 * so submit() keeps what it needs afterwards in its own frame.
 */
#include "app/ui/finances/charge_dialog.h"

#include "app/core/services/translate.h"
#include "app/core/utils/currency_helper.h"
#include "app/ui/kit/dialog_write.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/material_icon.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/style_roles.h"
#include "platform/async/clock.h"
#include "platform/async/detach.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A field under its caption.
QWidget* labelled(const QString& text, QWidget* field) {
    // No parent yet: the caller's layout adopts the holder, as the layout here adopts the field.
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(makeLabel(text, AppFonts::text(13, QFont::Medium), AppColors::textSecondary));
    column->addWidget(field);
    return holder;
}

// Each entry shows translated words but carries the stored word as its data. submit() reads the
// data, so the language of the window does not change what is saved. The first entry is selected
// from the start.
template <size_t N>
QComboBox* choices(const std::array<ChargeChoice, N>& list, const QString& objectName) {
    auto* box = new QComboBox;
    box->setObjectName(objectName);
    for (const ChargeChoice& c : list) box->addItem(i18n::tr(c.labelKey), QString::fromUtf8(c.stored));
    return box;
}

}  // namespace

// Returns without waiting for the dialog to close. The context and the write are copied into the
// body function, but the clock is held by reference and must outlive the dialog.
void ChargeDialog::show(QWidget* window, Context context, Add add, async::Clock& clock) {
    const std::function<QWidget*(DialogHandle<>)> body = [context, add, &clock](DialogHandle<> handle) {
        return new ChargeDialog(context, add, clock, handle);
    };
    async::detach(showDesktopDialog<>(window, i18n::tr("finances_add_charge"), body), "new charge dialog");
}

ChargeDialog::ChargeDialog(Context context, Add add, async::Clock& clock, DialogHandle<> handle, QWidget* parent)
    : QWidget(parent),
      m_context(std::move(context)),
      m_add(std::move(add)),
      m_clock(clock),
      m_handle(std::move(handle)) {
    setObjectName(QStringLiteral("chargeDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    m_category = choices(kChargeCategories, QStringLiteral("chargeCategory"));
    column->addWidget(labelled(i18n::tr("common_category"), m_category));
    m_type = choices(kChargeTypes, QStringLiteral("chargeType"));
    column->addWidget(labelled(i18n::tr("finances_type"), m_type));
    m_description = new QLineEdit;
    m_description->setObjectName(QStringLiteral("chargeDescription"));
    column->addWidget(labelled(i18n::tr("common_description"), m_description));
    m_amount = new QLineEdit;
    m_amount->setObjectName(QStringLiteral("chargeAmount"));
    // A hint for on-screen keyboards, not a validator: other text can still be typed, so the
    // amount reaches checkCharge() as raw text.
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    column->addWidget(labelled(i18n::tr("finances_amount") + QStringLiteral(" (") +
                                   CurrencyHelper::symbol(m_context.currency) + u')',
                               m_amount));

    m_errorBox = new QWidget;
    m_errorBox->setObjectName(QStringLiteral("chargeErrorBox"));
    m_errorBox->setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the style off the icon and label inside the box. HexArgb is needed to
    // carry the faint alpha, which the default form of name() leaves out.
    m_errorBox->setStyleSheet(QStringLiteral("#chargeErrorBox { background: %1; border-radius: 8px; }")
                                  .arg(AppColors::withAlpha(AppColors::danger, 0.08).name(QColor::HexArgb)));
    auto* errorRow = new QHBoxLayout(m_errorBox);
    errorRow->setContentsMargins(12, 10, 12, 10);
    errorRow->setSpacing(8);
    auto* errorIcon = new QLabel;
    errorIcon->setPixmap(materialPixmap(MaterialIcon::errorOutline, AppColors::danger, 18));
    errorRow->addWidget(errorIcon, 0, Qt::AlignTop);
    m_error = makeLabel(QString(), AppFonts::text(13), AppColors::danger, QStringLiteral("chargeError"));
    m_error->setWordWrap(true);
    errorRow->addWidget(m_error, 1);
    m_errorBox->hide();
    column->addWidget(m_errorBox);

    m_submit = new QPushButton(i18n::tr("common_add"));
    m_submit->setObjectName(QStringLiteral("chargeSubmit"));
    setButtonVariant(m_submit, ButtonVariant::Primary);
    m_submit->setCursor(Qt::PointingHandCursor);
    m_submit->setMinimumHeight(42);
    connect(m_submit, &QPushButton::clicked, this, [this] { async::detach(submit(), "adding a charge"); });
    // Disabling the button does not stop Return in this field, so submit() needs its own m_busy
    // test.
    connect(m_amount, &QLineEdit::returnPressed, this, [this] { async::detach(submit(), "adding a charge"); });
    column->addWidget(m_submit);
}

// An empty message hides the whole box, icon included, so the same call shows and clears an error.
void ChargeDialog::showError(const QString& message) {
    m_error->setText(message);
    m_errorBox->setVisible(!message.isEmpty());
}

// Runs up to the write without suspending, so m_busy is set before a second click or Return can be
// handled.
QCoro::Task<> ChargeDialog::submit() {
    if (m_busy) co_return;
    const ChargeDraft draft{m_category->currentData().toString(), m_type->currentData().toString(),
                            m_description->text(), m_amount->text()};
    // The check gives either a charge or an error text. On an error nothing has been marked busy
    // yet, so the user can correct the fields and try again at once.
    const ChargeCheck check =
        checkCharge(draft, m_context.salonId, m_context.month, m_clock.now());
    if (!check.charge) {
        showError(check.error);
        co_return;
    }
    showError(QString());
    m_busy = true;
    m_submit->setEnabled(false);

    // The form can be deleted during the wait. The guarded pointer tells so afterwards, and the
    // copied handle stays usable without touching m_handle.
    QPointer<ChargeDialog> self(this);
    const DialogHandle<> handle = m_handle;
    std::optional<QString> failure;
    try {
        // The call to m_add is inside the try as well, so an exception thrown before the first
        // wait is reported like one from the write itself.
        QCoro::Task<> write = m_add(*check.charge);
        QCoro::Task<> held = whileWriting(handle, std::move(write));
        co_await std::move(held);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    // The order matters: no member may be touched until self is known to be alive. A closed dialog
    // has nowhere left to show a result.
    if (!self || !handle.isOpen()) co_return;
    if (!failure) {
        // m_busy stays true here, so the closing form cannot send the same charge twice.
        handle.close();
        co_return;
    }
    // The fields were not changed, so the same charge can be sent again.
    m_busy = false;
    m_submit->setEnabled(true);
    showError(i18n::tr("common_error") + QStringLiteral(": ") + *failure);
}
