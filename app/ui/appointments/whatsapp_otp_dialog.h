#pragma once

#include "app/ui/appointments/whatsapp_otp_calls.h"
#include "app/ui/kit/card_frame.h"
#include "app/ui/kit/desktop_dialog.h"

#include <array>
#include <optional>
#include <qcoro/qcorotask.h>

namespace async {
class Clock;
}
class QLabel;
class QLineEdit;
class QPushButton;
class Spinner;

// How the check of a WhatsApp number ended.
enum class WhatsappOtpOutcome {
    verified,   // the number is proved, by its code or because the server needs none
    cancelled,  // the owner cancelled, or the screen went away: nothing was told
    failed,     // the check cannot go on now (too many wrong codes, no code sent): a red message told why
};

// The one-time-code check of a client's WhatsApp number: a code goes to the number over
// WhatsApp, the client reads it out and the owner types its six digits. The code only ever goes
// from the boxes to the check function: it is never printed or logged. The server's calls and the
// clock of the resend countdown and of the floating messages come from the screen.
class WhatsappOtpDialog : public CardFrame {
    Q_OBJECT
public:
    // Checks after this many rejected codes close the dialog; a resend does not reset the count.
    static constexpr int kMaxFailedAttempts = 5;
    static constexpr int kDigits = 6;
    static constexpr int kResendCooldownSeconds = 60;

    // Asks for a code for the number and, when one was sent, shows the dialog over context's
    // window. Completes with verified when the number counts as proved (the server may answer
    // that no code is needed); a failure is told in a red floating message, whose reason the
    // caller must leave in view.
    static QCoro::Task<WhatsappOtpOutcome> showForWalkIn(QWidget* context, QString whatsapp, QString salonId,
                                                         WhatsappOtpCalls calls, async::Clock& clock);

    // Closed with verified or failed by the check itself, with no value by "Annuler".
    WhatsappOtpDialog(QString whatsapp, QString salonId, WhatsappOtpCalls calls, async::Clock& clock,
                      DialogHandle<WhatsappOtpOutcome> handle, QWidget* parent = nullptr);

    int failedAttempts() const { return m_failedAttempts; }
    int secondsLeft() const { return m_secondsLeft; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    bool isShown() const { return m_handle.isOpen(); }
    QString code() const;
    void onBoxEdited(int index, const QString& typed);
    void focusFirstBoxLater();
    void startCooldown();
    void tick(int generation);
    void clearBoxes();
    void refresh();
    QCoro::Task<> verify();
    QCoro::Task<> sendCode();

    QString m_whatsapp;
    QString m_salonId;
    WhatsappOtpCalls m_calls;
    async::Clock& m_clock;
    DialogHandle<WhatsappOtpOutcome> m_handle;

    std::array<QLineEdit*, kDigits> m_boxes{};
    // What each box held after the last accepted edit, so that a refused keystroke is no change.
    std::array<QString, kDigits> m_accepted;
    QLabel* m_title;
    QLabel* m_prompt;
    QWidget* m_boxRow;
    Spinner* m_spinner;
    QLabel* m_error;
    QPushButton* m_resend;
    QPushButton* m_cancel;

    bool m_sending = false;
    bool m_verifying = false;
    std::optional<QString> m_errorMessage;
    int m_failedAttempts = 0;
    int m_secondsLeft = kResendCooldownSeconds;
    // Each countdown has its number; a tick of an older one does nothing.
    int m_countdown = 0;
};
