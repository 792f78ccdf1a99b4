/*
 * Sends a one-time code to a WhatsApp number and, unless the server needs none, runs a modal card
 * where it is typed and checked. showForWalkIn() makes the first request before a dialog exists
 * and turns the way the dialog closes into an outcome. Inside, the sending and verifying flags,
 * the error text and the seconds left are the shared state; methods change them and then call
 * refresh(), which draws them. The coroutines verify() and sendCode() may outlive the dialog, so
 * each copies its handle before waiting and looks at it again before touching a member.
 */
#include "app/ui/appointments/whatsapp_otp_dialog.h"

#include "app/core/services/translate.h"
#include "app/core/utils/bidi_text.h"
#include "app/ui/kit/material_icon.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/style_roles.h"
#include "app/ui/kit/floating_message.h"
#include "app/ui/kit/loading_view.h"
#include "platform/async/clock.h"
#include "platform/async/detach.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kDialogWidth = 420;
constexpr QColor kWhatsappGreen = AppColors::whatsapp;
// A darker barrier than the other dialogs: the booking waits on this one.
constexpr QColor kBarrierColour{0, 0, 0, 0xDD};

// The server's own words come first; the translated text stands in only when the error carries
// none.
QString sendFailureText(const async::CloudError& error) {
    return error.message().isEmpty() ? i18n::tr("otp_send_error") : error.message();
}

QString otherFailureText(const std::exception& error) {
    return i18n::tr("otp_error", {{QStringLiteral("error"), QString::fromUtf8(error.what())}});
}

// The answer's key as a boolean; none when it is missing or holds something else.
std::optional<bool> boolAnswer(const firestore::Map& answer, const QString& key) {
    const auto it = answer.find(key);
    if (it == answer.end() || !it->second.isBool()) return std::nullopt;
    return it->second.toBool();
}

// Only an explicit `sent: false` means that the number needs no code.
bool noCodeNeeded(const firestore::Map& answer) {
    // An empty optional never equals false, so a missing or non-boolean `sent` gives false here
    // and the code is still asked for.
    return boolAnswer(answer, QStringLiteral("sent")) == false;
}

// The error flag swaps the border colours for red, at rest and in focus; the disabled background
// is the same either way.
QString boxStyle(bool error) {
    return QStringLiteral("QLineEdit { border: 1.5px solid %1; border-radius: 10px; background: white; color: %2; }"
                          "QLineEdit:focus { border: 2px solid %3; }"
                          "QLineEdit:disabled { background: %4; }")
        .arg((error ? AppColors::danger : AppColors::borderStrong).name(), AppColors::textStrong.name(),
             (error ? AppColors::danger : kWhatsappGreen).name(), AppColors::hover.name());
}

}  // namespace

// The strings and calls are taken by value, so the coroutine keeps its own copies while it waits.
// The clock is only referenced and must outlive both this task and the dialog.
QCoro::Task<WhatsappOtpOutcome> WhatsappOtpDialog::showForWalkIn(QWidget* context, QString whatsapp, QString salonId,
                                                                 WhatsappOtpCalls calls, async::Clock& clock) {
    // The calling widget may be destroyed during the request; the pointer then turns null.
    QPointer<QWidget> caller(context);
    std::optional<QString> failure;
    bool verified = false;
    try {
        QCoro::Task<firestore::Map> request = calls.requestCode(whatsapp, salonId);
        const firestore::Map answer = co_await std::move(request);
        verified = noCodeNeeded(answer);
    } catch (const async::CloudError& e) {
        failure = sendFailureText(e);
    } catch (const std::exception& e) {
        failure = otherFailureText(e);
    }
    // This comes before the test of the caller: a number that needs no code is verified even if
    // the screen has gone. A failure with the screen gone ends as cancelled instead, since no
    // window is left to show the message.
    if (verified) co_return WhatsappOtpOutcome::verified;
    if (!caller) co_return WhatsappOtpOutcome::cancelled;
    if (failure) {
        showFloatingMessage(caller->window(), clock, *failure, AppColors::danger);
        co_return WhatsappOtpOutcome::failed;
    }
    std::function<QWidget*(DialogHandle<WhatsappOtpOutcome>)> build =
        [whatsapp, salonId, calls, &clock](DialogHandle<WhatsappOtpOutcome> handle) {
            return new WhatsappOtpDialog(whatsapp, salonId, calls, clock, handle);
        };
    QCoro::Task<std::optional<WhatsappOtpOutcome>> dialog = openDialog<WhatsappOtpOutcome>(
        caller->window(), kDialogWidth, build, DialogBarrier{.dismissible = false, .colour = kBarrierColour});
    const std::optional<WhatsappOtpOutcome> outcome = co_await std::move(dialog);
    // The cancel button closes the dialog without a value, which becomes cancelled here.
    co_return outcome.value_or(WhatsappOtpOutcome::cancelled);
}

WhatsappOtpDialog::WhatsappOtpDialog(QString whatsapp, QString salonId, WhatsappOtpCalls calls, async::Clock& clock,
                                     DialogHandle<WhatsappOtpOutcome> handle, QWidget* parent)
    : CardFrame(CardStyle{.radius = 16}, parent),
      m_whatsapp(std::move(whatsapp)),
      m_salonId(std::move(salonId)),
      m_calls(std::move(calls)),
      m_clock(clock),
      m_handle(std::move(handle)) {
    setObjectName(QStringLiteral("whatsappOtpDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(28, 28, 28, 24);
    column->setSpacing(12);

    auto* badge = new QLabel;
    badge->setFixedSize(64, 64);
    badge->setAlignment(Qt::AlignCenter);
    badge->setPixmap(materialPixmap(MaterialIcon::chatBubbleOutline, kWhatsappGreen, 32));
    // The radius is half the fixed 64 pixel side, which makes the badge a circle.
    badge->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 32px;").arg(AppColors::withAlpha(kWhatsappGreen, 0.12).name(QColor::HexArgb)));
    column->addWidget(badge, 0, Qt::AlignHCenter);

    m_title = new QLabel;
    m_title->setObjectName(QStringLiteral("otpTitle"));
    m_title->setFont(AppFonts::text(20, QFont::Bold));
    m_title->setAlignment(Qt::AlignCenter);
    column->addWidget(m_title);

    m_prompt = new QLabel;
    m_prompt->setObjectName(QStringLiteral("otpPrompt"));
    m_prompt->setFont(AppFonts::text(14));
    m_prompt->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::textSecondary.name()));
    m_prompt->setAlignment(Qt::AlignCenter);
    m_prompt->setWordWrap(true);
    column->addWidget(m_prompt);
    column->addSpacing(8);

    m_boxRow = new QWidget;
    auto* boxes = new QHBoxLayout(m_boxRow);
    boxes->setContentsMargins(0, 0, 0, 0);
    boxes->setSpacing(8);
    for (int i = 0; i < kDigits; ++i) {
        auto* box = new QLineEdit;
        box->setObjectName(QStringLiteral("otpBox%1").arg(i));
        box->setAlignment(Qt::AlignCenter);
        box->setFont(AppFonts::text(24, QFont::Bold));
        box->setFixedHeight(56);
        box->setInputMethodHints(Qt::ImhDigitsOnly);
        // Boxes follow the reading order of the digits whatever the window's direction.
        box->setLayoutDirection(Qt::LeftToRight);
        // textEdited fires for the user's edits only, so the setText() in onBoxEdited() and the
        // clear() in clearBoxes() do not call the handler again.
        connect(box, &QLineEdit::textEdited, this, [this, i](const QString& typed) { onBoxEdited(i, typed); });
        boxes->addWidget(box, 1);
        m_boxes.at(static_cast<size_t>(i)) = box;
    }
    m_boxRow->setLayoutDirection(Qt::LeftToRight);
    column->addWidget(m_boxRow);

    m_spinner = new Spinner(28, kWhatsappGreen);
    m_spinner->setObjectName(QStringLiteral("otpSpinner"));
    column->addWidget(m_spinner, 0, Qt::AlignHCenter);

    m_error = new QLabel;
    m_error->setObjectName(QStringLiteral("otpError"));
    m_error->setFont(AppFonts::text(13));
    m_error->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::danger.name()));
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setWordWrap(true);
    column->addWidget(m_error);

    m_resend = new QPushButton;
    m_resend->setObjectName(QStringLiteral("otpResend"));
    setButtonVariant(m_resend, ButtonVariant::Text);
    connect(m_resend, &QPushButton::clicked, this,
            [this] { async::detach(sendCode(), QStringLiteral("Sending a WhatsApp code again")); });
    column->addWidget(m_resend, 0, Qt::AlignHCenter);

    m_cancel = new QPushButton;
    m_cancel->setObjectName(QStringLiteral("otpCancel"));
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_handle.close(); });
    column->addWidget(m_cancel);

    // It ends in refresh(), which touches the boxes, spinner, error and both buttons, so it must
    // stay after all of them are created.
    retranslate();
    // The dialog opens once the first code went out: the countdown runs from now.
    startCooldown();
    focusFirstBoxLater();
}

// An empty box adds nothing, so the length tells how many boxes are filled.
QString WhatsappOtpDialog::code() const {
    QString joined;
    for (const QLineEdit* box : m_boxes) joined += box->text();
    return joined;
}

// Cleans what was typed, then moves the focus. With "4" in the box, typing 7 gives "47" and the
// box returns to "4"; selecting the 4 and typing 7 gives "7", which replaces it. Pasting "123456"
// into an empty box keeps "1".
void WhatsappOtpDialog::onBoxEdited(int index, const QString& typed) {
    QLineEdit* box = m_boxes.at(static_cast<size_t>(index));
    QString& accepted = m_accepted.at(static_cast<size_t>(index));
    QString digits;
    // Only the ASCII digits pass; digits of other scripts are dropped like letters.
    for (const QChar c : typed)
        if (c >= u'0' && c <= u'9') digits += c;
    // One digit a box: a box that already holds one keeps it, a paste keeps its first digit.
    const QString kept = digits.size() <= 1 ? digits : (accepted.isEmpty() ? digits.left(1) : accepted);
    if (box->text() != kept) box->setText(kept);
    // A refused keystroke stops here, so a letter typed into the last box of a full code neither
    // moves the focus nor starts another check.
    if (kept == accepted) return;
    accepted = kept;

    // A filled box hands the focus on and an emptied one hands it back; the first and last boxes
    // have no neighbour on that side.
    if (!kept.isEmpty() && index < kDigits - 1) m_boxes.at(static_cast<size_t>(index + 1))->setFocus();
    if (kept.isEmpty() && index > 0) m_boxes.at(static_cast<size_t>(index - 1))->setFocus();
    // Only the last box starts the check, once all six hold a digit.
    if (index == kDigits - 1 && !kept.isEmpty() && code().size() == kDigits)
        async::detach(verify(), QStringLiteral("Checking a WhatsApp code"));
}

// The zero delay lets the caller finish first, so the constructor has returned before the focus is
// set. The timer is bound to this object and does not fire once it is destroyed.
void WhatsappOtpDialog::focusFirstBoxLater() {
    QTimer::singleShot(0, this, [this] {
        if (isShown()) m_boxes.front()->setFocus(Qt::OtherFocusReason);
    });
}

// Taking a new number makes any pending tick of the previous countdown stale, so two countdowns
// never lower the seconds together.
void WhatsappOtpDialog::startCooldown() {
    const int generation = ++m_countdown;
    m_secondsLeft = kResendCooldownSeconds;
    refresh();
    m_clock.singleShot(std::chrono::seconds(1), this, [this, generation] { tick(generation); });
}

// Each tick schedules the next one: from 60 the sixtieth tick reaches 0, where refresh() frees the
// resend button and the chain ends. Closing the dialog ends it too.
void WhatsappOtpDialog::tick(int generation) {
    if (generation != m_countdown || !isShown()) return;
    --m_secondsLeft;
    refresh();
    if (m_secondsLeft > 0) m_clock.singleShot(std::chrono::seconds(1), this, [this, generation] { tick(generation); });
}

// The accepted digits must go with the texts. If "4" stayed accepted for an emptied box, typing 4
// again would count as no change and the focus would not move on.
void WhatsappOtpDialog::clearBoxes() {
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        m_boxes.at(i)->clear();
        m_accepted.at(i).clear();
    }
}

// Draws the whole state from the fields and changes none of them, so it can be called at any time
// once the widgets exist; callers set the fields first.
void WhatsappOtpDialog::refresh() {
    m_boxRow->setVisible(!m_sending);
    m_spinner->setVisible(m_sending);
    const QString style = boxStyle(m_errorMessage.has_value());
    for (QLineEdit* box : m_boxes) {
        box->setEnabled(!m_verifying);
        // Setting a style sheet makes Qt style the widget again, and the countdown comes through
        // here every second, so an unchanged style is skipped.
        if (box->styleSheet() != style) box->setStyleSheet(style);
    }
    m_error->setVisible(m_errorMessage.has_value());
    m_error->setText(m_errorMessage.value_or(QString()));
    const bool canResend = !m_sending && m_secondsLeft < 1;
    m_resend->setEnabled(canResend);
    const QString seconds = QString::number(m_secondsLeft);
    m_resend->setText(canResend ? i18n::tr("otp_resend")
                                : i18n::tr("otp_resend_in", {{QStringLiteral("seconds"), seconds}}));
    m_cancel->setEnabled(!m_verifying);
}

QCoro::Task<> WhatsappOtpDialog::verify() {
    const QString digits = code();
    if (digits.size() != kDigits) co_return;
    // Set and drawn before the wait: the disabled boxes take no edit that could start a second
    // check, and the cancel button is off until the answer comes.
    m_verifying = true;
    m_errorMessage.reset();
    refresh();

    // These locals live in the coroutine and stay usable if the dialog is destroyed during the
    // wait; members may be read only after the test that follows it.
    QPointer<WhatsappOtpDialog> self(this);
    const DialogHandle<WhatsappOtpOutcome> handle = m_handle;
    QPointer<QWidget> window = this->window();
    std::optional<firestore::Map> answer;
    std::optional<async::CloudError> rejected;
    std::optional<QString> failure;
    try {
        QCoro::Task<firestore::Map> check = m_calls.verifyCode(m_whatsapp, digits);
        answer = co_await std::move(check);
    } catch (const async::CloudError& e) {
        // Every cloud error counts as a rejected code, while other exceptions leave the number of
        // attempts alone.
        rejected = e;
    } catch (const std::exception& e) {
        failure = otherFailureText(e);
    }
    if (!self || !handle.isOpen()) co_return;

    if (answer) {
        // An `ok` that is false, missing or not a boolean goes on to the unexpected-answer message
        // below, and the typed digits stay.
        if (boolAnswer(*answer, QStringLiteral("ok")) == true) {
            handle.complete(WhatsappOtpOutcome::verified);  // the verifying flag stays: the dialog is gone
            co_return;
        }
        // Not counted as an attempt: the server did not say the code was wrong.
        m_verifying = false;
        m_errorMessage = i18n::tr("otp_unexpected_answer");
        refresh();
    } else if (rejected) {
        // Four rejections leave the dialog open for another try; the fifth closes it.
        if (++m_failedAttempts >= kMaxFailedAttempts) {
            handle.complete(WhatsappOtpOutcome::failed);
            if (window) showFloatingMessage(window, m_clock, i18n::tr("otp_too_many_attempts"), AppColors::danger);
            co_return;
        }
        m_verifying = false;
        m_errorMessage = rejected->message().isEmpty() ? i18n::tr("otp_wrong_code") : rejected->message();
        clearBoxes();
        refresh();
        // A disabled box cannot take the focus, so this has to follow the refresh() that enables
        // the boxes again.
        m_boxes.front()->setFocus(Qt::OtherFocusReason);
    } else {
        m_verifying = false;
        // The digits stay in their boxes, and changing the last one starts a new check.
        m_errorMessage = failure;
        refresh();
    }
}

QCoro::Task<> WhatsappOtpDialog::sendCode() {
    if (!isShown()) co_return;
    // Hides the boxes behind the spinner and disables the resend button, so one request runs at a
    // time. Cancel stays enabled, so the dialog may be closed before the answer arrives.
    m_sending = true;
    m_errorMessage.reset();
    refresh();

    QPointer<WhatsappOtpDialog> self(this);
    const DialogHandle<WhatsappOtpOutcome> handle = m_handle;
    QPointer<QWidget> window = this->window();
    std::optional<firestore::Map> answer;
    std::optional<QString> functionFailure;
    bool otherFailure = false;
    try {
        QCoro::Task<firestore::Map> request = m_calls.requestCode(m_whatsapp, m_salonId);
        answer = co_await std::move(request);
    } catch (const async::CloudError& e) {
        functionFailure = sendFailureText(e);
    } catch (const std::exception&) {
        otherFailure = true;
    }
    if (!self || !handle.isOpen()) co_return;

    // A cloud error ends the dialog, with its reason shown over the window. Any other exception
    // keeps the dialog open for another try.
    if (functionFailure) {
        handle.complete(WhatsappOtpOutcome::failed);
        if (window) showFloatingMessage(window, m_clock, *functionFailure, AppColors::danger);
    } else if (otherFailure) {
        // The countdown is not restarted: it had already run out, so the code can be requested
        // again at once.
        m_sending = false;
        m_errorMessage = i18n::tr("otp_send_failed");
        refresh();
    } else if (noCodeNeeded(*answer)) {
        handle.complete(WhatsappOtpOutcome::verified);
    } else {
        // Cleared before startCooldown(), whose refresh() then brings the boxes back for the
        // focus.
        m_sending = false;
        startCooldown();
        focusFirstBoxLater();
    }
}

void WhatsappOtpDialog::retranslate() {
    m_title->setText(i18n::tr("otp_title"));
    // The number reads left to right inside an Arabic prompt too ("+212…", not "…212+").
    m_prompt->setText(i18n::tr("otp_prompt", {{QStringLiteral("number"), bidi::isolateLtr(m_whatsapp)}}));
    m_cancel->setText(i18n::tr("common_cancel"));
    // The resend label depends on the countdown, so it is translated there.
    refresh();
}

void WhatsappOtpDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    CardFrame::changeEvent(event);
}
