/*
 * Two cards that edit the deposit settings, one for the cart with a threshold and an amount, the
 * other for no-shows with a switch and a rate. Both follow the same path: stored numbers become
 * field texts in the constructor, and save() builds a form from the fields, which gives either a
 * refusal or the values to write. Values go through busyWrite() to the write function each card
 * was given, and the outcome is shown as a floating message. The cards never write on their own:
 * nothing leaves them until the save button is clicked.
 */
#include "app/ui/payments/deposit_cards.h"

#include "app/core/forms/deposit_forms.h"
#include "app/core/services/failure_text.h"
#include "app/core/services/translate.h"
#include "app/core/utils/amount_text.h"
#include "app/core/utils/currency_helper.h"
#include "app/ui/kit/busy_button.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/floating_message.h"
#include "app/ui/kit/material_icon.h"
#include "app/ui/kit/toggle_switch.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/style_roles.h"
#include "platform/async/detach.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

using namespace PaymentsLook;

namespace {

// The button is made without a text. Each card's retranslate() gives it one through setIdle(), at
// the end of the constructor and again after a change of language.
BusyButton* saveButton(const QString& objectName) {
    auto* button = new BusyButton(QIcon(), QString(), Qt::white);
    button->setObjectName(objectName);
    button->setMinimumHeight(40);
    button->setMinimumWidth(120);
    setButtonVariant(button, ButtonVariant::Primary);
    return button;
}

// Writes values with the button busy meanwhile; gives the failure's sentence, or nothing once
// written. The caller checks that its card still exists before it shows anything.
QCoro::Task<std::optional<QString>> busyWrite(QPointer<BusyButton> button, PaymentsLook::SalonWrite write,
                                              firestore::Map values, QString whatFailed) {
    // Set before the write starts. Both save() methods return at once when the button is busy, so
    // a second click during a write does not start another.
    button->setBusy(true);
    std::optional<QString> failure;
    try {
        // The write is called inside the try, so an exception thrown while starting it is handled
        // like one thrown during the wait.
        QCoro::Task<> writing = write(std::move(values));
        co_await std::move(writing);
    } catch (const std::exception& e) {
        // The log gets the exception itself, while the caller gets a sentence fit for the owner.
        // An empty result means the write succeeded.
        failure_text::log(QStringLiteral("Payments"), whatFailed, e);
        failure = failure_text::sentence(e);
    }
    // The button belongs to the card and can be destroyed with it during the write, in which case
    // the pointer is null.
    if (button) button->setBusy(false);
    co_return failure;
}

}  // namespace

// The clock is kept by reference and must outlive the card. The currency code is only used for the
// symbol in the two labels and is not among the values given to the form.
CartDepositCard::CartDepositCard(const QString& currencyCode, double threshold, double amount,
                                 PaymentsLook::SalonWrite write, async::Clock& clock, QWidget* parent)
    : CardFrame(CardStyle{.radius = 12, .border = AppColors::border}, parent),
      m_currency(currencyCode),
      m_write(std::move(write)),
      m_clock(clock) {
    setObjectName(QStringLiteral("cartDepositCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(12);
    m_title = PaymentsLook::title(QStringLiteral("cartDepositTitle"));
    column->addWidget(m_title);
    m_subtitle = explanation(QStringLiteral("cartDepositSubtitle"));
    column->addWidget(m_subtitle);

    // The form does the conversion in both directions, from stored numbers to texts here and from
    // texts to values in save(), so the card parses nothing itself.
    const CartDepositForm stored = CartDepositForm::fromStored(threshold, amount);
    m_threshold = field(QStringLiteral("thresholdField"), QStringLiteral("500"));
    m_threshold->setText(stored.threshold);
    m_amount = field(QStringLiteral("amountField"), QStringLiteral("100"));
    m_amount->setText(stored.amount);
    m_thresholdLabel = makeLabel(QString(), AppFonts::text(13), AppColors::textSecondary, QStringLiteral("thresholdLabel"));
    m_amountLabel = makeLabel(QString(), AppFonts::text(13), AppColors::textSecondary, QStringLiteral("amountLabel"));
    m_save = saveButton(QStringLiteral("saveCartDepositButton"));
    // save() is a coroutine, so its task is detached; the handler returns while the write may
    // still be running.
    connect(m_save, &QPushButton::clicked, this, [this] { async::detach(save(), "Saving the cart deposit"); });

    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(labelledField(m_thresholdLabel, m_threshold), 1);
    row->addWidget(labelledField(m_amountLabel, m_amount), 1);
    row->addWidget(m_save, 0, Qt::AlignBottom);
    column->addLayout(row);
    retranslate();
}

// Sets the labels and the button's idle text only. The fields are left alone, so a change of
// language keeps what the owner has typed and not saved.
void CartDepositCard::retranslate() {
    const QString symbol = CurrencyHelper::symbol(m_currency);
    m_title->setText(i18n::tr("stripe_connect.cart_deposit.title"));
    m_subtitle->setText(i18n::tr("stripe_connect.cart_deposit.subtitle"));
    m_thresholdLabel->setText(i18n::tr("stripe_connect.cart_deposit.threshold_label", {{"symbol", symbol}}));
    m_amountLabel->setText(i18n::tr("stripe_connect.cart_deposit.amount_label", {{"symbol", symbol}}));
    m_save->setIdle(QIcon(), i18n::tr("stripe_connect.cart_deposit.save"));
}

void CartDepositCard::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    CardFrame::changeEvent(event);
}

// Checks the fields, writes them and reports the outcome. A refusal ends it before the button
// turns busy, with the fields as they were, so the owner can correct them and try again.
QCoro::Task<> CartDepositCard::save() {
    if (m_save->isBusy()) co_return;
    const DepositSave result = CartDepositForm{m_threshold->text(), m_amount->text()}.save();
    if (const auto* refusal = std::get_if<DepositRefusal>(&result)) {
        // Two refusals have a message of their own, an amount over the threshold and an amount
        // that is too large. The remaining ones share the general message.
        const QString message = *refusal == DepositRefusal::amountOverThreshold
                                    ? i18n::tr("stripe_connect.cart_deposit.amount_over_threshold")
                                : *refusal == DepositRefusal::amountTooLarge ? AmountText::ceilingMessage()
                                                                             : i18n::tr("stripe_connect.cart_deposit.invalid");
        showFloatingMessage(window(), m_clock, message, AppColors::danger);
        co_return;
    }
    // The card can be closed during the write, so its members may be used after the wait only once
    // this pointer has been checked.
    QPointer<CartDepositCard> self(this);
    // The refusal has already returned, so the result holds the values here. The write function is
    // copied into the coroutine's own parameter, so it stays valid even if the card and its
    // m_write are destroyed before the write ends.
    QCoro::Task<std::optional<QString>> saving = busyWrite(m_save, m_write, std::get<firestore::Map>(result),
                                                                  QStringLiteral("the cart deposit was not saved"));
    const std::optional<QString> failure = co_await std::move(saving);
    // With the card gone nothing is shown, but a failure has already been logged by busyWrite().
    if (!self) co_return;
    if (failure)
        showFloatingMessage(window(), m_clock, i18n::tr("stripe_connect.error_detail", {{"message", *failure}}),
                            AppColors::danger);
    else showFloatingMessage(window(), m_clock, i18n::tr("stripe_connect.cart_deposit.saved"));
}

// The stored rate gives both the switch's position and the text of the rate field. The clock is
// kept by reference and must outlive the card.
NoShowDepositCard::NoShowDepositCard(double rate, PaymentsLook::SalonWrite write, async::Clock& clock, QWidget* parent)
    : CardFrame(CardStyle{.radius = 12, .border = AppColors::border}, parent),
      m_write(std::move(write)),
      m_clock(clock) {
    setObjectName(QStringLiteral("noShowDepositCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* icon = new QLabel;
    icon->setPixmap(materialPixmap(MaterialIcon::warningAmber, kAmber, 20));
    icon->setAlignment(Qt::AlignCenter);
    icon->setFixedSize(36, 36);
    icon->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px;").arg(kAmberPale.name()));
    header->addWidget(icon);
    m_title = PaymentsLook::title(QStringLiteral("noShowDepositTitle"));
    header->addWidget(m_title, 1);
    const NoShowDepositForm stored = NoShowDepositForm::fromStored(rate);
    m_enabled = new ToggleSwitch;
    m_enabled->setObjectName(QStringLiteral("noShowSwitch"));
    m_enabled->setChecked(stored.enabled);
    header->addWidget(m_enabled);
    column->addLayout(header);
    m_subtitle = explanation(QStringLiteral("noShowDepositSubtitle"));
    column->addWidget(m_subtitle);

    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    m_rate = field(QStringLiteral("rateField"));
    m_rate->setText(stored.rate);
    m_rate->setFixedWidth(160);
    // The field and its percent sign are grouped in one widget, so that the label stands above
    // both and hiding m_rateField removes all three together.
    auto* withUnit = new QWidget;
    auto* unitLine = new QHBoxLayout(withUnit);
    unitLine->setContentsMargins(0, 0, 0, 0);
    unitLine->setSpacing(8);
    unitLine->addWidget(m_rate);
    unitLine->addWidget(makeLabel(QStringLiteral("%"), AppFonts::text(14, QFont::Medium), AppColors::textSecondary));
    m_rateLabel = makeLabel(QString(), AppFonts::text(13), AppColors::textSecondary, QStringLiteral("rateLabel"));
    m_rateField = labelledField(m_rateLabel, withUnit);
    // Set by hand because the switch is connected to this widget only further down, after its
    // first position was set. Without this line a card that starts switched off would still show
    // the rate.
    m_rateField->setVisible(stored.enabled);
    row->addWidget(m_rateField);
    row->addStretch(1);
    m_save = saveButton(QStringLiteral("saveNoShowDepositButton"));
    connect(m_save, &QPushButton::clicked, this, [this] { async::detach(save(), "Saving the no-show deposit"); });
    row->addWidget(m_save, 0, Qt::AlignBottom);
    column->addLayout(row);
    // Only what is shown changes until the owner saves.
    connect(m_enabled, &ToggleSwitch::toggled, m_rateField, &QWidget::setVisible);
    retranslate();
}

void NoShowDepositCard::retranslate() {
    m_title->setText(i18n::tr("no_show_deposit.title"));
    m_subtitle->setText(i18n::tr("no_show_deposit.subtitle"));
    m_rateLabel->setText(i18n::tr("no_show_deposit.rate_label"));
    m_save->setIdle(QIcon(), i18n::tr("common_save"));
}

void NoShowDepositCard::changeEvent(QEvent* event) {
    // Only the texts are set again, so a switch moved and not yet saved keeps its position.
    if (event->type() == QEvent::LanguageChange) retranslate();
    CardFrame::changeEvent(event);
}

// Follows the same steps as the cart card's save(): leave if busy, check the form, write, then
// report if the card still exists.
QCoro::Task<> NoShowDepositCard::save() {
    if (m_save->isBusy()) co_return;
    // The field is read even while hidden; switched off, the rate written is 0 whatever it holds.
    const DepositSave result = NoShowDepositForm{m_enabled->isChecked(), m_rate->text()}.save();
    // The kind of refusal is not looked at, since the rate is the only thing typed on this card
    // and one message covers it.
    if (std::holds_alternative<DepositRefusal>(result)) {
        showFloatingMessage(window(), m_clock, i18n::tr("no_show_deposit.invalid_rate"));
        co_return;
    }
    // Taken before the wait, while the card certainly exists, and tested after it before window()
    // or m_clock is used.
    QPointer<NoShowDepositCard> self(this);
    QCoro::Task<std::optional<QString>> saving = busyWrite(m_save, m_write, std::get<firestore::Map>(result),
                                                                  QStringLiteral("the no-show deposit was not saved"));
    const std::optional<QString> failure = co_await std::move(saving);
    if (!self) co_return;
    // The sentence from busyWrite() is already in the interface language, so it is simply put
    // after the short error word.
    if (failure)
        showFloatingMessage(window(), m_clock, i18n::tr("common_error_short") + QStringLiteral(": ") + *failure);
    else showFloatingMessage(window(), m_clock, i18n::tr("common_saved"), AppColors::success);
}
