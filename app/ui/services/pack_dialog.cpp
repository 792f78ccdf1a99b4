/*
 * Edits one pack through a PackForm that holds the whole state, with the widgets as views on it.
 * Typing and chip clicks change the form first, and the show methods then redraw the parts that
 * depend on it. Saving asks the form for an outcome, passes a ready one to the supplied save
 * function and waits for it. Success closes the dialog through its handle; a failure leaves it
 * open with a message and the button enabled again.
 */
#include "app/ui/services/pack_dialog.h"

#include "app/core/services/translate.h"
#include "app/core/utils/currency_helper.h"
#include "app/ui/kit/chip.h"
#include "app/ui/kit/dialog_write.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/flow_layout.h"
#include "app/ui/services/catalogue_look.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/style_roles.h"
#include "platform/async/cloud_error.h"
#include "platform/async/detach.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

QLabel* caption(const QString& text) {
    return makeLabel(text, AppFonts::text(13, QFont::Medium), AppColors::textSecondary);
}

}  // namespace

PackDialog::PackDialog(PackForm form, Save save, DialogHandle<> handle, QWidget* parent)
    : QWidget(parent), m_form(std::move(form)), m_save(std::move(save)), m_handle(handle) {
    setObjectName(QStringLiteral("packDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    column->addWidget(caption(i18n::tr("pack_name")));
    m_name = new QLineEdit(m_form.name);
    m_name->setObjectName(QStringLiteral("packNameField"));
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& t) { m_form.name = t; });
    column->addWidget(m_name);
    column->addSpacing(6);

    column->addWidget(caption(i18n::tr("pack_select_services")));
    QScrollArea* categoryScroll = CatalogueLook::scrollArea(Qt::Horizontal);
    m_categoryRow = categoryScroll;
    auto* categoryHolder = new QWidget;
    m_categories = new QHBoxLayout(categoryHolder);
    m_categories->setContentsMargins(0, 0, 0, 0);
    m_categories->setSpacing(8);
    categoryScroll->setWidget(categoryHolder);
    // The vertical scroll bar is off in this area, so the fixed height must hold the chips and,
    // when they overflow, the horizontal bar.
    categoryScroll->setFixedHeight(52);
    column->addWidget(categoryScroll);
    auto* serviceHolder = new QWidget;
    serviceHolder->setObjectName(QStringLiteral("packServiceChoices"));
    m_services = new FlowLayout(serviceHolder, 8, 8);
    m_services->setContentsMargins(0, 0, 0, 0);
    column->addWidget(serviceHolder);

    m_original = makeLabel(QString(), AppFonts::text(13), AppColors::textSecondary, QStringLiteral("packOriginalPrice"));
    column->addWidget(m_original);
    column->addSpacing(6);

    column->addWidget(caption(i18n::tr("pack_price") + QStringLiteral(" (") +
                              CurrencyHelper::symbol(m_form.currency()) + QStringLiteral(") *")));
    m_price = new QLineEdit(m_form.price);
    m_price->setObjectName(QStringLiteral("packPriceField"));
    m_price->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(m_price, &QLineEdit::textEdited, this, [this](const QString& t) { m_form.price = t; });
    column->addWidget(m_price);
    column->addSpacing(6);

    column->addWidget(caption(i18n::tr("pack_description")));
    m_description = new QTextEdit;
    m_description->setObjectName(QStringLiteral("packDescriptionField"));
    m_description->setAcceptRichText(false);
    m_description->setPlainText(m_form.description);
    // Room for two lines of text in the current font plus 24 pixels for the surroundings; longer
    // text scrolls inside the field.
    m_description->setFixedHeight(m_description->fontMetrics().lineSpacing() * 2 + 24);
    // This signal also fires when code sets the text, so it is connected after the field has been
    // filled.
    connect(m_description, &QTextEdit::textChanged, this,
            [this] { m_form.description = m_description->toPlainText(); });
    column->addWidget(m_description);

    m_error = makeLabel(QString(), AppFonts::text(13), AppColors::danger, QStringLiteral("formError"));
    m_error->setWordWrap(true);
    m_error->hide();
    column->addWidget(m_error);
    column->addSpacing(6);

    m_saveButton = new QPushButton(m_form.isEditing() ? i18n::tr("common_save") : i18n::tr("common_add"));
    m_saveButton->setObjectName(QStringLiteral("savePackButton"));
    setButtonVariant(m_saveButton, ButtonVariant::Primary);
    m_saveButton->setCursor(Qt::PointingHandCursor);
    connect(m_saveButton, &QPushButton::clicked, this, [this] { async::detach(runSave(), "Saving a pack"); });
    column->addWidget(m_saveButton);

    // The first drawing comes last, since these methods use the layouts and labels created above.
    showCategories();
    showServices();
    showOriginalPrice();
}

void PackDialog::showCategories() {
    CatalogueLook::clear(m_categories);
    const QStringList categories = m_form.categories();
    // A filter makes sense only with a choice between categories, so with none or one the whole
    // row is hidden.
    m_categoryRow->setVisible(categories.size() >= 2);
    if (categories.size() < 2) return;
    const auto addChip = [this](const QString& text, std::optional<QString> filter, const QString& objectName) {
        auto* chip = new Chip(text);
        chip->setObjectName(objectName);
        // An empty filter stands for all services, so the first chip is the selected one while no
        // category is set.
        chip->setSelected(m_form.filter == filter);
        connect(chip, &Chip::clicked, this, [this, filter] {
            // Only the filter changes here, so services picked under another category stay
            // selected while they are out of view. Both rows are redrawn: one for the highlighted
            // chip, the other for the services it lets through.
            m_form.filter = filter;
            showCategories();
            showServices();
        });
        m_categories->addWidget(chip);
    };
    addChip(i18n::tr("common_all"), std::nullopt, QStringLiteral("packFilterAll"));
    for (const QString& category : categories) addChip(category, category, QStringLiteral("packFilterCategory"));
    m_categories->addStretch(1);
}

void PackDialog::showServices() {
    CatalogueLook::clear(m_services);
    for (int index : m_form.visibleServices()) {
        const QString label = m_form.serviceLabel(index);
        auto* chip = new Chip(label);
        chip->setObjectName(QStringLiteral("packServiceChoice"));
        // The selection is kept by label, not by index, so it is found again whatever the filter
        // shows.
        chip->setSelected(m_form.selected.contains(label));
        connect(chip, &Chip::clicked, this, [this, chip, label] {
            m_form.toggle(label);
            // The state is read back from the form instead of being flipped here, so the chip
            // shows what the form really holds. Updating this one chip spares a redraw of the row.
            chip->setSelected(m_form.selected.contains(label));
            showOriginalPrice();
        });
        m_services->addWidget(chip);
    }
}

void PackDialog::showOriginalPrice() {
    // With nothing selected there is no sum to show; the text is refreshed all the same.
    m_original->setVisible(!m_form.selected.isEmpty());
    m_original->setText(i18n::tr("pack_original_price") + QStringLiteral(" : ") +
                        CurrencyHelper::format(m_form.originalPrice(), m_form.currency()));
}

// An empty message hides the line, which is how a new attempt removes the previous error.
void PackDialog::showError(const QString& message) {
    m_error->setText(message);
    m_error->setVisible(!message.isEmpty());
}

// Runs one save from check to result. The dialog can be destroyed during the wait, so what is
// needed afterwards is held in locals of the coroutine.
QCoro::Task<> PackDialog::runSave() {
    const PackForm::Outcome outcome = m_form.save();
    // A form that is not ready only shows its message; nothing is written and the button stays
    // usable.
    if (!outcome.isReady()) {
        showError(outcome.message);
        co_return;
    }
    showError(QString());
    // Disabled before the wait, so a second click cannot start another save while this one runs.
    m_saveButton->setEnabled(false);
    QPointer<PackDialog> self(this);
    // A copy of the handle, because the member would be gone together with the dialog.
    const DialogHandle<> handle = m_handle;
    std::optional<QString> failure;
    try {
        // Called inside the try block, so an exception thrown before the wait is reported like a
        // failed write. The outcome lives in the coroutine until the save has finished.
        QCoro::Task<> saving = m_save(outcome);
        QCoro::Task<> held = whileWriting(handle, std::move(saving));
        co_await std::move(held);
    } catch (const std::exception& e) {
        const async::CloudError error = async::asCloudError(e);
        // The code "not-found" gets its own message about the missing pack; any other code is put
        // into the general failure text.
        failure = error.code() == QLatin1String("not-found") ? i18n::tr("pack_missing")
                                                             : i18n::tr("common_save_failed", {{"code", error.code()}});
    }
    if (!failure) {
        // No check of the dialog is needed here, since only the local handle is used. The button
        // stays disabled on success.
        handle.close();
        co_return;
    }
    // From here on members are touched, so a dialog that has gone meanwhile ends the work without
    // showing the error.
    if (!self) co_return;
    m_saveButton->setEnabled(true);
    showError(*failure);
}
