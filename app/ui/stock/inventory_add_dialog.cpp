/*
 * Collects the entries for a new stock item and passes the finished item to the caller's Add
 * function. Each edit goes straight into the strings of m_form, so nothing is read back from the
 * fields on submit. A click starts runAdd, which has the form turn its strings into an item or a
 * message, then awaits the write together with the closing of the dialog. Messages from the form
 * and from a failed write appear in the same label.
 */
#include "app/ui/stock/inventory_add_dialog.h"

#include "app/core/services/translate.h"
#include "app/core/utils/currency_helper.h"
#include "app/ui/kit/dialog_write.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/style_roles.h"
#include "platform/async/clock.h"
#include "platform/async/detach.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A caption above its field, the field holding text and editing target.
QWidget* field(const QString& caption, const QString& objectName, QString& target, bool numeric) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(makeLabel(caption, AppFonts::text(13, QFont::Medium), AppColors::textSecondary));
    auto* edit = new QLineEdit(target);
    edit->setObjectName(objectName);
    // This is a hint to on-screen keyboards and input methods, not a validator: other characters
    // can still be typed and reach the form.
    if (numeric) edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The target is held by reference, so it must stay in place while the field can be edited; the
    // callers below pass strings of the dialog's own m_form. textEdited reports the user's edits,
    // not text set by code.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [&target](const QString& t) { target = t; });
    column->addWidget(edit);
    return box;
}

}  // namespace

InventoryAddDialog::InventoryAddDialog(QString salonId, QString currency, Add add, async::Clock& clock,
                                       DialogHandle<> handle, QWidget* parent)
    : QWidget(parent), m_salonId(std::move(salonId)), m_add(std::move(add)), m_clock(clock), m_handle(handle) {
    setObjectName(QStringLiteral("inventoryAddDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(field(i18n::tr("inventory_product_name"), QStringLiteral("itemNameField"), m_form.name, false));
    auto* numbers = new QHBoxLayout;
    numbers->setSpacing(12);
    numbers->addWidget(field(i18n::tr("inventory_quantity"), QStringLiteral("itemQuantityField"), m_form.quantity, true));
    numbers->addWidget(
        field(i18n::tr("inventory_min_quantity"), QStringLiteral("itemMinQuantityField"), m_form.minQuantity, true));
    column->addLayout(numbers);
    column->addWidget(field(i18n::tr("inventory_unit_price") + QStringLiteral(" (") + CurrencyHelper::symbol(currency) +
                                QStringLiteral(")"),
                            QStringLiteral("itemPriceField"), m_form.price, true));

    m_error = makeLabel(QString(), AppFonts::text(13), AppColors::danger, QStringLiteral("formError"));
    m_error->setWordWrap(true);
    m_error->hide();
    column->addWidget(m_error);

    m_addButton = new QPushButton(i18n::tr("common_add"));
    m_addButton->setObjectName(QStringLiteral("addItemButton"));
    m_addButton->setCursor(Qt::PointingHandCursor);
    setButtonVariant(m_addButton, ButtonVariant::Primary);
    // A click handler cannot await the coroutine, so it is detached, with a description of the
    // task.
    connect(m_addButton, &QPushButton::clicked, this, [this] { async::detach(runAdd(), "Adding a stock item"); });
    column->addWidget(m_addButton);
}

// An empty message hides the label, so the same call both shows an error and clears the last one.
void InventoryAddDialog::showError(const QString& message) {
    m_error->setText(message);
    m_error->setVisible(!message.isEmpty());
}

QCoro::Task<> InventoryAddDialog::runAdd() {
    const InventoryItemForm::Outcome outcome = m_form.save(m_salonId, m_clock.now().toLocalTime());
    // Shown before the item is tested, so a successful save with an empty message also clears the
    // error of the previous attempt.
    showError(outcome.message);
    // Without an item nothing is written, and the button stays enabled so that the entries can be
    // corrected.
    if (!outcome.item) co_return;
    // Disabled until the write has ended, so a second click cannot add the same item twice.
    m_addButton->setEnabled(false);
    // The dialog may be destroyed while the coroutine is suspended; the guarded pointer tells
    // afterwards whether its members still exist.
    QPointer<InventoryAddDialog> self(this);
    QCoro::Task<> adding = m_add(*outcome.item);
    QCoro::Task<std::optional<QString>> closing = closeWhenWritten(m_handle, std::move(adding));
    const std::optional<QString> failure = co_await std::move(closing);
    // No failure means there is nothing to report, and a null self means the dialog is gone.
    // Members may be touched only after this test; then the button comes back for another try with
    // the entries intact.
    if (!failure || !self) co_return;
    m_addButton->setEnabled(true);
    showError(*failure);
}
