/*
 * Collects a promotion in m_form and publishes it. Edits go into the form first; showType(),
 * showServices() and showExpiry() then redraw the affected widgets from it, so the form is the one
 * source of what is displayed as chosen. publish() asks the form for an outcome, shows its
 * message, and only when it is ready starts the write that closes the dialog. Choosing a date and
 * publishing are coroutines that can resume after the dialog has gone, so both hold a QPointer to
 * it.
 */
#include "app/ui/promotions/promotion_dialog.h"

#include "app/core/models/opening_hours.h"
#include "app/core/services/translate.h"
#include "app/core/utils/currency_helper.h"
#include "app/ui/kit/chip.h"
#include "app/ui/kit/date_picker_dialog.h"
#include "app/ui/kit/dialog_write.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/flow_layout.h"
#include "app/ui/kit/material_icon.h"
#include "app/ui/promotions/promotion_expiry.h"
#include "app/ui/services/catalogue_look.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/style_roles.h"
#include "platform/async/clock.h"
#include "platform/async/detach.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

struct TypeChoice {
    QLatin1StringView type;
    const char* key;
};
// The order is that of the chips on screen, and showType() pairs chip i with entry i.
const TypeChoice kTypes[] = {{PromotionType::percent, i18n::key("promotions_discount_pct")},
                             {PromotionType::conditional, i18n::key("promotions_conditional")},
                             {PromotionType::code, i18n::key("promotions_promo_code")}};

QLabel* caption(const QString& text) {
    return makeLabel(text, AppFonts::text(13, QFont::Medium), AppColors::textSecondary);
}

// A labelled line edit in its own block, so that a type can hide it with its label.
QWidget* fieldBlock(const QString& label, QLineEdit* field) {
    // The block has no parent until the caller adds it to a layout; caption and field become its
    // children and are hidden with it.
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(caption(label));
    column->addWidget(field);
    return block;
}

// textEdited fires for the user's changes but not for setText(), so text set by the program does
// not reach the callback. The connection ends when the context object is destroyed.
QLineEdit* lineEdit(const QString& objectName, const std::function<void(const QString&)>& edited, QObject* context) {
    auto* field = new QLineEdit;
    field->setObjectName(objectName);
    QObject::connect(field, &QLineEdit::textEdited, context, edited);
    return field;
}

// Works on its own copy of the word. The guard matters because an empty string has no first
// character to replace.
QString capitalised(QString word) {
    if (!word.isEmpty()) word[0] = word[0].toUpper();
    return word;
}

}  // namespace

PromotionDialog::PromotionDialog(PromotionForm form, const QString& currency, Publish publish, async::Clock& clock,
                                 DialogHandle<> handle, QWidget* parent)
    : QWidget(parent), m_form(std::move(form)), m_publish(std::move(publish)), m_clock(clock), m_handle(handle) {
    setObjectName(QStringLiteral("promotionDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    buildTypeRow(column);

    m_errorBox = new QWidget;
    m_errorBox->setObjectName(QStringLiteral("promotionErrorBox"));
    // Lets the style sheet paint this bare QWidget's background and border. The selector by object
    // name keeps both off the icon and label inside.
    m_errorBox->setAttribute(Qt::WA_StyledBackground);
    m_errorBox->setStyleSheet(QStringLiteral("#promotionErrorBox { background: #FEF2F2; border: 1px solid #FECACA; "
                                             "border-radius: 10px; }"));
    auto* errorRow = new QHBoxLayout(m_errorBox);
    errorRow->setContentsMargins(12, 10, 12, 10);
    errorRow->setSpacing(8);
    auto* errorIcon = new QLabel;
    errorIcon->setPixmap(materialPixmap(MaterialIcon::errorOutline, AppColors::danger, 20));
    errorRow->addWidget(errorIcon, 0, Qt::AlignTop);
    m_errorText = makeLabel(QString(), AppFonts::text(13), AppColors::danger, QStringLiteral("formError"));
    m_errorText->setWordWrap(true);
    errorRow->addWidget(m_errorText, 1);
    // Hidden until showError() receives a message that is not empty.
    m_errorBox->hide();
    column->addWidget(m_errorBox);

    QLineEdit* code = lineEdit(QStringLiteral("promotionCodeField"), [this](const QString& t) { m_form.code = t; }, this);
    // A hint for input methods such as an on-screen keyboard; it does not convert text, so letters
    // from a hardware keyboard reach m_form.code as typed.
    code->setInputMethodHints(Qt::ImhUppercaseOnly);
    m_codeBlock = fieldBlock(i18n::tr("promotions_code_label") + QStringLiteral(" (ex: BIENVENUE20)"), code);
    column->addWidget(m_codeBlock);
    m_titleBlock = fieldBlock(i18n::tr("promotions_title_label"),
                              lineEdit(QStringLiteral("promotionTitleField"), [this](const QString& t) { m_form.title = t; }, this));
    column->addWidget(m_titleBlock);

    column->addWidget(caption(i18n::tr("common_description")));
    auto* description = new QTextEdit;
    description->setObjectName(QStringLiteral("promotionDescriptionField"));
    // Pasted text loses its formatting, so what the field displays matches the plain text kept in
    // the form.
    description->setAcceptRichText(false);
    // Room for two lines plus 24 pixels: a line spacing of 17 gives a height of 58.
    description->setFixedHeight(description->fontMetrics().lineSpacing() * 2 + 24);
    // QTextEdit's signal carries no text, so the handler reads the whole field after each change.
    connect(description, &QTextEdit::textChanged, this, [this, description] { m_form.description = description->toPlainText(); });
    column->addWidget(description);

    // The discount stays in the form as typed text. Its block is visible for all the types, as
    // showType() never touches it.
    QLineEdit* discount =
        lineEdit(QStringLiteral("promotionDiscountField"), [this](const QString& t) { m_form.discount = t; }, this);
    discount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    column->addWidget(fieldBlock(i18n::tr("promotions_discount_pct_label"), discount));

    // The conditions of a conditional offer.
    m_conditionalBlock = new QWidget;
    // One holder for the minimum amount, the days and the hours, so that a single call hides them
    // together. Hiding clears nothing in m_form: what was entered is there again when the user
    // returns to this type.
    auto* conditions = new QVBoxLayout(m_conditionalBlock);
    conditions->setContentsMargins(0, 0, 0, 0);
    conditions->setSpacing(14);
    QLineEdit* minAmount =
        lineEdit(QStringLiteral("promotionMinAmountField"), [this](const QString& t) { m_form.minAmount = t; }, this);
    minAmount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    conditions->addWidget(fieldBlock(i18n::tr("promotions_min_amount") + QStringLiteral(" (") +
                                         CurrencyHelper::symbol(currency) + u')',
                                     minAmount));
    buildDays(conditions);
    auto* hours = new QHBoxLayout;
    hours->setSpacing(12);
    QLineEdit* start =
        lineEdit(QStringLiteral("promotionStartField"), [this](const QString& t) { m_form.startHour = t; }, this);
    QLineEdit* end = lineEdit(QStringLiteral("promotionEndField"), [this](const QString& t) { m_form.endHour = t; }, this);
    // Placeholders are only examples on screen; a field left untouched does not put them into the
    // form.
    start->setPlaceholderText(QStringLiteral("09:00"));
    end->setPlaceholderText(QStringLiteral("12:00"));
    hours->addWidget(fieldBlock(i18n::tr("promotions_start_time") + QStringLiteral(" (ex: 09:00)"), start), 1);
    hours->addWidget(fieldBlock(i18n::tr("promotions_end_time") + QStringLiteral(" (ex: 12:00)"), end), 1);
    conditions->addLayout(hours);
    column->addWidget(m_conditionalBlock);

    buildServiceBlock(column);
    buildExpiryRow(column);

    m_publishButton = new QPushButton(i18n::tr("common_publish"));
    m_publishButton->setObjectName(QStringLiteral("publishPromotionButton"));
    setButtonVariant(m_publishButton, ButtonVariant::Primary);
    m_publishButton->setCursor(Qt::PointingHandCursor);
    connect(m_publishButton, &QPushButton::clicked, this, [this] { async::detach(this->publish(), "Publishing a promotion"); });
    column->addWidget(m_publishButton);

    // These three use the blocks, chips and buttons made above without testing the pointers, so
    // they may run only once everything is built.
    showType();
    showServices();
    showExpiry();
}

void PromotionDialog::buildTypeRow(QVBoxLayout* column) {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    for (const TypeChoice& choice : kTypes) {
        auto* chip = new Chip(i18n::tr(choice.key));
        chip->setObjectName(QStringLiteral("typeChip_") + choice.type);
        chip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        const QString type(choice.type);
        connect(chip, &Chip::clicked, this, [this, type] {
            // The type must be stored before showType() reads it. The old message is cleared
            // because it may concern a field that the new type hides.
            m_form.type = type;
            showError(QString());
            showType();
        });
        row->addWidget(chip, 1);
        // Appended in the order of kTypes; showType() finds each chip's type by its position.
        m_typeChips << chip;
    }
    column->addLayout(row);
}

void PromotionDialog::buildServiceBlock(QVBoxLayout* column) {
    m_serviceBlock = new QWidget;
    auto* block = new QVBoxLayout(m_serviceBlock);
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(8);
    block->addWidget(caption(i18n::tr("promotions_apply_to")));
    auto* choices = new QHBoxLayout;
    choices->setSpacing(8);
    m_allServices = new Chip(i18n::tr("promotions_all_services"));
    m_allServices->setObjectName(QStringLiteral("allServicesChip"));
    m_specificServices = new Chip(i18n::tr("promotions_specific_services"));
    m_specificServices->setObjectName(QStringLiteral("specificServicesChip"));
    for (Chip* chip : {m_allServices, m_specificServices}) {
        chip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        choices->addWidget(chip, 1);
    }
    // Both chips change the form and then redraw the pair from it, so exactly one is selected at
    // any time, even after a click on the one already chosen.
    connect(m_allServices, &Chip::clicked, this, [this] {
        m_form.chooseAllServices(true);
        showServices();
    });
    connect(m_specificServices, &Chip::clicked, this, [this] {
        m_form.chooseAllServices(false);
        showServices();
    });
    block->addLayout(choices);
    // A widget around the flow layout allows the list to be hidden as a whole, and gives
    // showServices() a parent in which to look up the chips.
    m_serviceChipsHolder = new QWidget;
    m_serviceChips = new FlowLayout(m_serviceChipsHolder, 8, 8);
    m_serviceChips->setContentsMargins(0, 0, 0, 0);
    block->addWidget(m_serviceChipsHolder);
    column->addWidget(m_serviceBlock);
}

void PromotionDialog::buildDays(QVBoxLayout* column) {
    column->addWidget(caption(i18n::tr("promotions_valid_days")));
    auto* holder = new QWidget;
    auto* days = new FlowLayout(holder, 8, 8);
    days->setContentsMargins(0, 0, 0, 0);
    // A conditional promotion stores its days by the fixed keys of the salon's opening hours.
    for (const OpeningHours::Day& day : OpeningHours::days()) {
        // The label is translated and capitalised for display only; the form receives day.key,
        // which does not depend on the language.
        auto* chip = new Chip(capitalised(i18n::tr(day.labelKey)));
        chip->setObjectName(QStringLiteral("dayChip_") + QLatin1String(day.key));
        const QString key = QString::fromLatin1(day.key);
        connect(chip, &Chip::clicked, this, [this, chip, key] {
            m_form.toggleDay(key);
            // The chip takes its state from the form after the toggle rather than flipping itself,
            // so the two cannot drift apart.
            chip->setSelected(m_form.selectedDays.contains(key));
        });
        days->addWidget(chip);
    }
    column->addWidget(holder);
}

void PromotionDialog::buildExpiryRow(QVBoxLayout* column) {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    m_expiry = new QPushButton;
    m_expiry->setObjectName(QStringLiteral("promotionExpiryButton"));
    m_expiry->setIcon(materialIcon(MaterialIcon::calendarToday, AppColors::textSecondary, 18));
    m_expiry->setCursor(Qt::PointingHandCursor);
    m_expiry->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 10px 14px; }"));
    connect(m_expiry, &QPushButton::clicked, this, [this] { async::detach(pickExpiry(), "Choosing a promotion's last day"); });
    row->addWidget(m_expiry, 1);
    m_clearExpiry = CatalogueLook::iconButton(MaterialIcon::close, AppColors::textSecondary, i18n::tr("common_clear"),
                                              QStringLiteral("promotionExpiryClear"), 18);
    connect(m_clearExpiry, &QToolButton::clicked, this, [this] {
        // Without a day the button goes back to its general label and this clear button
        // disappears, both through showExpiry().
        m_form.expiryDay.reset();
        showExpiry();
    });
    row->addWidget(m_clearExpiry, 0, Qt::AlignVCenter);
    column->addLayout(row);
}

// Shows the fields that belong to the type. A code has the code field but no title or services; a
// percentage has title and services; a conditional offer has these and the conditions block.
void PromotionDialog::showType() {
    for (int i = 0; i < m_typeChips.size(); ++i) m_typeChips.at(i)->setSelected(m_form.type == kTypes[i].type);
    const bool isCode = m_form.type == PromotionType::code;
    m_codeBlock->setVisible(isCode);
    m_titleBlock->setVisible(!isCode);
    m_conditionalBlock->setVisible(m_form.type == PromotionType::conditional);
    m_serviceBlock->setVisible(!isCode);
}

void PromotionDialog::showServices() {
    m_allServices->setSelected(m_form.allServices);
    m_specificServices->setSelected(!m_form.allServices);
    // The chips are rebuilt on each call, so the old ones go first or the names would pile up.
    CatalogueLook::clear(m_serviceChips);
    const QStringList names = m_form.serviceNames();
    // The holder is hidden when all services apply, and also when there is no name to offer, so
    // that no empty area remains under the two choices.
    m_serviceChipsHolder->setVisible(!m_form.allServices && !names.isEmpty());
    if (m_form.allServices) return;
    for (const QString& name : names) {
        auto* chip = new Chip(name);
        chip->setObjectName(QStringLiteral("serviceChip"));
        chip->setSelected(m_form.selectedServices.contains(name));
        // Services of the same name are chosen together.
        connect(chip, &Chip::clicked, this, [this, name] {
            // The name is toggled once, then every chip with that text reads the result: a click
            // on one of two "Coupe" chips marks both. Toggling for each chip would cancel itself
            // out. Updating in place also avoids clearing the row while one of its chips is still
            // handling its click.
            m_form.toggleService(name);
            for (Chip* c : m_serviceChipsHolder->findChildren<Chip*>())
                if (c->text() == name) c->setSelected(m_form.selectedServices.contains(name));
        });
        m_serviceChips->addWidget(chip);
    }
}

void PromotionDialog::showExpiry() {
    // With a day set, the label is followed by the full date, such as 09/03/2025; otherwise the
    // button only names the field.
    m_expiry->setText(m_form.expiryDay ? i18n::tr("promotions_expires_on") + u' ' +
                                             m_form.expiryDay->toString(QStringLiteral("dd/MM/yyyy"))
                                       : i18n::tr("promotions_expiry"));
    m_clearExpiry->setVisible(m_form.expiryDay.has_value());
}

void PromotionDialog::showError(const QString& message) {
    // An empty message hides the box and ends the call there, without scrolling; callers use this
    // to clear an earlier error.
    m_errorText->setText(message);
    m_errorBox->setVisible(!message.isEmpty());
    if (message.isEmpty()) return;
    // The box sits near the top of the scrolling body while "Publier" is at its bottom: bring it
    // into view, with the type above it, once the body is laid out with it, or the press would
    // seem to do nothing.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        // Climbs from the parent to the nearest scroll area. If there is none, the loop runs out
        // and the message is shown without scrolling.
        if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
            // Showing the box only posts a layout request. Delivering the pending ones now gives
            // the box its real position before it is measured on the next line.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            // The vertical margin is the box's own distance from the top of the scrolled body: a
            // box 60 pixels down asks for 60 more above it, which reaches the very top.
            scroll->ensureWidgetVisible(m_errorBox, 0, m_errorBox->mapTo(scroll->widget(), QPoint(0, 0)).y());
            return;
        }
    }
}

QCoro::Task<> PromotionDialog::pickExpiry() {
    // Becomes null if the dialog is destroyed while the picker is open.
    QPointer<PromotionDialog> self(this);
    // Converted to local time before the date is taken, since the day can differ: 23:30 UTC is
    // already the next day at UTC+2.
    const PromotionExpiry::PickerRange range =
        PromotionExpiry::pickerRange(m_clock.now().toLocalTime().date());
    QCoro::Task<std::optional<QDate>> picking = showDatePicker(window(), range.shown, range.first, range.last, QLocale());
    const std::optional<QDate> day = co_await std::move(picking);
    // No day means that nothing was chosen, and the previous expiry stays. The check on self must
    // precede any use of a member.
    if (!day || !self) co_return;
    m_form.expiryDay = *day;
    showExpiry();
}

QCoro::Task<> PromotionDialog::publish() {
    // The form checks itself against the current time. Its message is shown before readiness is
    // tested, so each press replaces the error of the previous one, and an outcome that is not
    // ready ends here with the button still enabled.
    const PromotionForm::Outcome outcome = m_form.publish(m_clock.now());
    showError(outcome.message);
    if (!outcome.isReady()) co_return;
    QPointer<PromotionDialog> self(this);
    const Publish write = m_publish;  // outlives the dialog, should it close meanwhile
    // Disabled for the length of the write, so a second click cannot publish the promotion twice.
    m_publishButton->setEnabled(false);
    QCoro::Task<> publishing = write(*outcome.promotion);
    QCoro::Task<std::optional<QString>> closing = closeWhenWritten(m_handle, std::move(publishing));
    const std::optional<QString> failure = co_await std::move(closing);
    // An empty result means that the write succeeded, and nothing more is touched. After a failure
    // the dialog is used again only if it still exists: the button comes back for another try,
    // with the entries still in the form.
    if (!failure || !self) co_return;
    m_publishButton->setEnabled(true);
    showError(*failure);
}
