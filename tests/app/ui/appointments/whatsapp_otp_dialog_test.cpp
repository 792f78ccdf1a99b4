/*
 * Drives the WhatsApp code dialog with scripted server answers in place of a real backend. A test
 * queues answers, starts the dialog, types or clicks, then runs the task to read the outcome; the
 * registered handlers record the calls and take the front answer of the matching queue. An answer
 * has to be queued before the action that triggers its call, because an empty queue replies with
 * an empty map. Held answers wait at a gate until the test opens it, and a fake clock moves the
 * resend countdown.
 */
#include "app/core/services/app_localizations.h"
#include "app/core/services/whatsapp_otp_service.h"
#include "app/core/utils/bidi_text.h"
#include "app/ui/reading_order.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/kit/floating_message.h"
#include "app/ui/appointments/whatsapp_otp_dialog.h"
#include "platform/async/fake_clock.h"
#include "platform/functions/embedded_backend.h"
#include "platform/functions/functions.h"
#include "support/gate.h"
#include "support/run_task.h"
#include "app/ui/kit/window_fixture.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <deque>

using namespace std::chrono_literals;
using testing_support::drainEvents;
using testing_support::Gate;
using testing_support::runTask;
using firestore::Map;

namespace {

const QString kNumber = QStringLiteral("+212612345678");
const QString kSalon = QStringLiteral("salon-1");

// One scripted answer of a function: a map, or the function's failure.
struct Answer {
    Map map;
    // Wins over the map: when set, it is thrown and nothing is returned.
    std::optional<async::CloudError> error;
    // Makes the reply, or the failure, wait at the fixture's gate, so a test can look at the
    // dialog while the call is still out.
    bool held = false;
};

// Without a value the key is left out, which the dialog must tell apart from an explicit false:
// nullopt gives an empty map, false gives a map whose `sent` is false.
Answer sent(std::optional<bool> value) {
    Answer a;
    if (value) a.map[QStringLiteral("sent")] = *value;
    return a;
}
// Takes any value type and not just a bool, so that a test can reply with the text "true" or the
// number 1.
Answer okAnswer(firestore::Value value) {
    Answer a;
    a.map[QStringLiteral("ok")] = std::move(value);
    return a;
}
// With no message given, the dialog has to fall back on a text of its own.
Answer failure(const QString& code, const QString& message = {}) { return Answer{{}, async::CloudError(code, message)}; }

// The callable functions as the dialog reaches them: test handlers registered on an embedded
// backend, and on demand a failure of the transport itself (not a function's error).
class TestFunctionsBackend final : public functions::Backend {
public:
    functions::EmbeddedBackend handlers;
    // Calls still to fail. Each failing call uses up one, so 1 breaks the next call and lets the
    // one after it through.
    int transportFailures = 0;

    // Not a coroutine: the exception leaves the call itself, before a handler runs. Such a call is
    // therefore absent from the recorded calls and uses up no scripted answer.
    QCoro::Task<Map> invoke(QString region, QString name, Map data) override {
        if (transportFailures > 0) {
            --transportFailures;
            // A plain runtime_error and not a CloudError, which is what sets a broken transport
            // apart from a refusal by the function.
            throw std::runtime_error("connexion perdue");
        }
        return handlers.invoke(std::move(region), std::move(name), std::move(data));
    }
};

// Holds the scripted queues, the recorded calls and the clocks, and finds the dialog's controls by
// object name at each use. The accessors for boxes, buttons and the error text need an open
// dialog.
class WhatsappOtpDialogTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        functions::Functions::setInstance(&client);
        // Each handler captures its name by value, because the loop variable is gone by the time
        // the handler runs.
        for (const QString& name : {QStringLiteral("requestWhatsappOtp"), QStringLiteral("verifyWhatsappOtp")})
            backend.handlers.registerHandler(name, [this, name](const Map& data, const functions::CallContext&) {
                // answer() takes its arguments by value, so its coroutine can stay suspended at
                // the gate after this lambda has returned.
                return answer(name, data);
            });
        // The list is static and would otherwise still hold the lines of the previous test.
        logged.clear();
        previousHandler = qInstallMessageHandler(&WhatsappOtpDialogTest::capture);
    }
    void TearDown() override {
        // A test that stopped early may have left an answer at the gate. It is let go and served
        // while the queues, the client and the window still exist.
        gate.release();
        drainEvents();
        qInstallMessageHandler(previousHandler);
        // The client is a member of this fixture, so the global pointer must not outlive it.
        functions::Functions::setInstance(nullptr);
        WindowFixture::TearDown();
    }

    QCoro::Task<Map> answer(QString name, Map data) {
        // Recorded before the wait, so a held call already counts.
        calls.emplace_back(name, data);
        std::deque<Answer>& queue = name == QStringLiteral("requestWhatsappOtp") ? requests : verifications;
        // The default answer is an empty map: to a request it means that a code went out and the
        // dialog opens, to a check it is an unexpected reply.
        Answer next = queue.empty() ? Answer{} : queue.front();
        if (!queue.empty()) queue.pop_front();
        // The wait comes before the throw, so a failure can be held back too.
        if (next.held) co_await gate.wait();
        if (next.error) throw *next.error;
        co_return next.map;
    }

    // The server's code check as the screen hands it over.
    static WhatsappOtpCalls serverCalls() { return {whatsapp_otp::requestCode, whatsapp_otp::verifyCode}; }
    // Starts the walk-in check and serves the loop until its first request was answered.
    QCoro::Task<WhatsappOtpOutcome> start(QWidget* context = nullptr) {
        // QCoro tasks start at once, so the request goes out within this call. The caller keeps
        // the returned task and runs it later for the outcome.
        auto task =
            WhatsappOtpDialog::showForWalkIn(context ? context : central(), kNumber, kSalon, serverCalls(), clock);
        drainEvents(6);
        return task;
    }
    // Null when no dialog is open, which tests use to check that none was shown.
    WhatsappOtpDialog* dialog() const { return central()->findChild<WhatsappOtpDialog*>(); }
    QLineEdit* box(int i) const { return dialog()->findChild<QLineEdit*>(QStringLiteral("otpBox%1").arg(i)); }
    QPushButton* resend() const { return dialog()->findChild<QPushButton*>(QStringLiteral("otpResend")); }
    QPushButton* cancel() const { return dialog()->findChild<QPushButton*>(QStringLiteral("otpCancel")); }
    QString error() const {
        auto* label = dialog()->findChild<QLabel*>(QStringLiteral("otpError"));
        // A hidden label counts as no error, whatever text it may still carry.
        return label->isVisible() ? label->text() : QString();
    }
    // Looks in the window and not in the dialog, since the message has to be found after the
    // dialog closed or when it never opened.
    QString floatingText() const {
        FloatingMessage* m = FloatingMessage::current(window.get());
        return m ? m->text() : QString();
    }
    // Empty boxes leave no gap in the result, so "12" tells which digits are present but not which
    // boxes hold them.
    QString boxes() const {
        QString all;
        for (int i = 0; i < WhatsappOtpDialog::kDigits; ++i) all += box(i)->text();
        return all;
    }
    // Empties a box as the owner does: select its digit and delete it.
    void erase(int i) {
        // Needed before typing into a filled box, because a full box refuses a second digit.
        box(i)->setFocus();
        box(i)->selectAll();
        QTest::keyClick(box(i), Qt::Key_Backspace);
        drainEvents();
    }
    // Sends each digit straight to its own box, wherever the focus is: type("48291") fills boxes 0
    // to 4, and type("3", 5) fills the last. The start plus the length must not exceed the six
    // boxes, or box() finds nothing.
    void type(const QString& digits, int from = 0) {
        for (int i = 0; i < digits.size(); ++i) QTest::keyClicks(box(from + i), digits.mid(i, 1));
        drainEvents(6);
    }
    int verifyCalls() const {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const auto& c) {
            return c.first == QStringLiteral("verifyWhatsappOtp");
        }));
    }

    // Static because Qt takes a plain function pointer as message handler, which is also why the
    // list it fills is static.
    static void capture(QtMsgType, const QMessageLogContext&, const QString& text) { logged << text; }

    // The application's clock (the functions' time-outs) is not the one handed to the dialog: its
    // countdown and messages follow only the latter.
    async::FakeClock applicationClock;
    async::ScopedClock useApplicationClock{applicationClock};
    async::FakeClock clock;
    TestFunctionsBackend backend;
    // Built on the backend, so it has to stay declared after it.
    functions::Functions client{backend};
    std::deque<Answer> requests;
    std::deque<Answer> verifications;
    std::vector<std::pair<QString, Map>> calls;
    Gate gate;
    QtMessageHandler previousHandler = nullptr;
    static inline QStringList logged;
};

TEST_F(WhatsappOtpDialogTest, OnlyAnExplicitSentFalseSkipsTheDialog) {
    struct Case {
        std::optional<bool> sentValue;
        bool dialogShown;
    };
    // False means the server asks for no code, so the check counts as verified without a dialog. A
    // missing key and true both open it.
    for (const Case c : {Case{false, false}, Case{std::nullopt, true}, Case{true, true}}) {
        requests.push_back(sent(c.sentValue));
        auto task = start();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].first, QStringLiteral("requestWhatsappOtp"));
        EXPECT_EQ(calls[0].second.at(QStringLiteral("whatsapp")).toString(), kNumber);
        EXPECT_EQ(calls[0].second.at(QStringLiteral("salonId")).toString(), kSalon);
        EXPECT_EQ(dialog() != nullptr, c.dialogShown);
        if (c.dialogShown) {
            auto* prompt = dialog()->findChild<QLabel*>(QStringLiteral("otpPrompt"));
            EXPECT_EQ(prompt->text(), QStringLiteral("Entrez le code à 6 chiffres envoyé à\n") + bidi::isolateLtr(kNumber));
            // Ends the waiting task, so that the next round starts with no dialog open.
            QTest::mouseClick(cancel(), Qt::LeftButton);
            EXPECT_EQ(runTask(std::move(task)), WhatsappOtpOutcome::cancelled);
        } else {
            EXPECT_EQ(runTask(std::move(task)), WhatsappOtpOutcome::verified);
        }
        calls.clear();
        drainEvents();
        // processEvents() does not by itself deliver deferred deletions outside an event loop.
        // Sending them here keeps dialog() from finding a leftover in the next round.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(WhatsappOtpDialogTest, InArabicThePromptShowsTheNumberInItsReadingOrder) {
    // Language and direction are set before the start, because the dialog builds its prompt when
    // it opens.
    AppLocalizations::setCurrent(AppLocalizationsDelegate::load("ar"));
    QApplication::setLayoutDirection(Qt::RightToLeft);
    requests.push_back(sent(true));
    auto task = start();
    ASSERT_NE(dialog(), nullptr);
    auto* prompt = dialog()->findChild<QLabel*>(QStringLiteral("otpPrompt"));
    EXPECT_TRUE(prompt->text().startsWith(QStringLiteral("أدخل الرمز")));
    // The number's line in the label's right-to-left paragraph: "+212…", not "…212+".
    const QString numberLine = prompt->text().section(u'\n', 1);
    EXPECT_TRUE(ui_testing::readsLeftToRight(numberLine, kNumber, prompt->font(), prompt->layoutDirection()))
        << numberLine.toStdString();
    QTest::mouseClick(cancel(), Qt::LeftButton);
    EXPECT_EQ(runTask(std::move(task)), WhatsappOtpOutcome::cancelled);
    // Both settings are global to the process, and later tests expect French text and a
    // left-to-right layout.
    AppLocalizations::setCurrent(nullptr);
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

TEST_F(WhatsappOtpDialogTest, AFailedFirstRequestShowsARedMessageAndNoDialog) {
    struct Case {
        // A function and not a ready value: the steps must run just before their own round. Done
        // up front, the transport failure of the third case would hit the first one.
        std::function<void()> arrange;
        QString message;
    };
    // A message from the function is shown as it is, a failure without one gets the dialog's own
    // sentence, and a transport failure shows its text after "Erreur: ".
    const Case cases[] = {
        {[this] { requests.push_back(failure(QStringLiteral("resource-exhausted"), QStringLiteral("Trop de demandes."))); },
         QStringLiteral("Trop de demandes.")},
        {[this] { requests.push_back(failure(QStringLiteral("internal"))); },
         QStringLiteral("Erreur lors de l'envoi du code WhatsApp.")},
        {[this] { backend.transportFailures = 1; }, QStringLiteral("Erreur: connexion perdue")},
    };
    for (const Case& c : cases) {
        c.arrange();
        auto task = start();
        EXPECT_EQ(runTask(std::move(task)), WhatsappOtpOutcome::failed);
        EXPECT_EQ(dialog(), nullptr);
        EXPECT_EQ(floatingText(), c.message);
        EXPECT_EQ(FloatingMessage::current(window.get())->colour(), AppColors::danger);
    }
}

TEST_F(WhatsappOtpDialogTest, ACallerGoneBeforeTheAnswerGetsNothingAndNoDialog) {
    // On the heap, so that the calling screen can be destroyed while its request is still out.
    auto* screen = new QWidget(central());
    requests.push_back(Answer{{}, std::nullopt, /*held=*/true});
    auto task = WhatsappOtpDialog::showForWalkIn(screen, kNumber, kSalon, serverCalls(), clock);
    drainEvents();
    // Makes sure that the request is really waiting; otherwise the deletion below would prove
    // nothing.
    ASSERT_TRUE(gate.holding());
    delete screen;
    gate.release();
    // The outcome is cancelled and not failed, and nothing is shown, as there is no screen left to
    // tell.
    EXPECT_EQ(runTask(std::move(task)), WhatsappOtpOutcome::cancelled);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(FloatingMessage::current(window.get()), nullptr);
}

TEST_F(WhatsappOtpDialogTest, TheLastDigitStartsTheCheckAndARightCodeVerifies) {
    auto task = start();
    EXPECT_EQ(QApplication::focusWidget(), box(0));
    // Five digits fill boxes 0 to 4 and the focus has moved on to the last one, still without a
    // check.
    type(QStringLiteral("48291"));
    EXPECT_EQ(QApplication::focusWidget(), box(5));
    QTest::keyClicks(box(5), QStringLiteral("x"));  // a letter is refused and starts nothing
    drainEvents();
    EXPECT_EQ(box(5)->text(), QString());
    EXPECT_EQ(verifyCalls(), 0);

    // Queued before the last digit, because that key press sends the check.
    verifications.push_back(okAnswer(true));
    type(QStringLiteral("3"), 5);
    ASSERT_EQ(verifyCalls(), 1);
    EXPECT_EQ(calls.back().second.at(QStringLiteral("code")).toString(), QStringLiteral("482913"));
    EXPECT_EQ(calls.back().second.at(QStringLiteral("whatsapp")).toString(), kNumber);
    EXPECT_EQ(runTask(std::move(task)), WhatsappOtpOutcome::verified);
    // The code went only to the function: nothing printed holds it.
    for (const QString& line : logged) EXPECT_FALSE(line.contains(QStringLiteral("482913"))) << line.toStdString();
}

TEST_F(WhatsappOtpDialogTest, OnlyTheLastBoxStartsTheCheckWhateverTheOrderOfTyping) {
    auto task = start();
    type(QStringLiteral("9"), 5);  // last box first: five boxes still empty
    EXPECT_EQ(verifyCalls(), 0);
    // The fifth digit lands in box 4 and makes the code complete, yet no check starts, since the
    // change was not in the last box.
    type(QStringLiteral("12345"));  // completes the code from an earlier box
    EXPECT_EQ(boxes(), QStringLiteral("123459"));
    EXPECT_EQ(verifyCalls(), 0);
    verifications.push_back(okAnswer(true));
    // Selecting the 9 lets the 6 replace it, turning 123459 into 123456. Unselected, the full box
    // would refuse the key.
    box(5)->selectAll();
    type(QStringLiteral("6"), 5);
    EXPECT_EQ(verifyCalls(), 1);
    EXPECT_EQ(runTask(std::move(task)), WhatsappOtpOutcome::verified);
}

TEST_F(WhatsappOtpDialogTest, ClearingABoxMovesBackExceptFromTheFirst) {
    auto task = start();
    type(QStringLiteral("1234"));
    box(3)->setFocus();
    QTest::keyClick(box(3), Qt::Key_Backspace);
    drainEvents();
    EXPECT_EQ(box(3)->text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), box(2));

    box(0)->setFocus();
    // Puts the cursor behind the digit, so that Backspace has something to delete.
    QTest::keyClick(box(0), Qt::Key_End);
    QTest::keyClick(box(0), Qt::Key_Backspace);
    drainEvents();
    EXPECT_EQ(box(0)->text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), box(0));
    QTest::mouseClick(cancel(), Qt::LeftButton);
    EXPECT_EQ(runTask(std::move(task)), WhatsappOtpOutcome::cancelled);
}

TEST_F(WhatsappOtpDialogTest, APasteKeepsOneDigitInItsBoxAndAFullBoxKeepsItsDigit) {
    auto task = start();
    QApplication::clipboard()->setText(QStringLiteral("a654321"));
    box(0)->setFocus();
    QTest::keySequence(box(0), QKeySequence::Paste);
    drainEvents();
    // The letter is dropped and the first digit kept. As the result joins the six boxes, it also
    // shows that 54321 did not spill into the others.
    EXPECT_EQ(boxes(), QStringLiteral("6"));
    EXPECT_EQ(QApplication::focusWidget(), box(1));

    // With the cursor before the 6, a typed 7 could push in front of it; the box must refuse it
    // instead.
    QTest::keyClick(box(0), Qt::Key_Home);
    QTest::keyClicks(box(0), QStringLiteral("7"));
    EXPECT_EQ(box(0)->text(), QStringLiteral("6"));
    QTest::mouseClick(cancel(), Qt::LeftButton);
    EXPECT_EQ(runTask(std::move(task)), WhatsappOtpOutcome::cancelled);
}

TEST_F(WhatsappOtpDialogTest, AnAnswerWithoutOkTrueAsksAgainWithoutCountingAnAttempt) {
    auto task = start();
    // Values that a loose comparison might take for true; just the boolean true may verify.
    const firestore::Value notTrue[] = {firestore::Value(false), firestore::Value(QStringLiteral("true")),
                                        firestore::Value(1)};
    // Leaves the last box empty, so that each round below sends one check by filling it.
    type(QStringLiteral("11111"));
    int checks = 0;
    for (const firestore::Value& value : notTrue) {
        verifications.push_back(okAnswer(value));
        erase(5);
        type(QStringLiteral("1"), 5);
        EXPECT_EQ(verifyCalls(), ++checks);
        EXPECT_EQ(error(), QStringLiteral("Réponse inattendue. Réessayez."));
        EXPECT_EQ(boxes(), QStringLiteral("111111"));  // the digits stay
        EXPECT_TRUE(box(0)->isEnabled());
    }
    verifications.push_back(Answer{});  // no `ok` at all
    erase(5);
    type(QStringLiteral("1"), 5);
    EXPECT_EQ(verifyCalls(), ++checks);
    EXPECT_EQ(error(), QStringLiteral("Réponse inattendue. Réessayez."));
    EXPECT_EQ(dialog()->failedAttempts(), 0);

    // Nothing is queued for this check, since the failure strikes before the handler that would
    // read the queue.
    backend.transportFailures = 1;  // a failure that is not the function's: not counted either
    erase(5);
    type(QStringLiteral("1"), 5);
    EXPECT_EQ(error(), QStringLiteral("Erreur: connexion perdue"));
    EXPECT_EQ(boxes(), QStringLiteral("111111"));
    EXPECT_EQ(dialog()->failedAttempts(), 0);
    QTest::mouseClick(cancel(), Qt::LeftButton);
    EXPECT_EQ(runTask(std::move(task)), WhatsappOtpOutcome::cancelled);
}

TEST_F(WhatsappOtpDialogTest, RejectedCodesEmptyTheBoxesAndTheFifthClosesTheDialog) {
    auto task = start();
    for (int attempt = 1; attempt <= 4; ++attempt) {
        // The first rejection brings its own message, the later ones have none and show "Code
        // incorrect."
        verifications.push_back(attempt == 1 ? failure(QStringLiteral("invalid-argument"), QStringLiteral("Code expiré."))
                                             : failure(QStringLiteral("invalid-argument")));
        type(QStringLiteral("000000"));
        EXPECT_EQ(dialog()->failedAttempts(), attempt);
        EXPECT_EQ(error(), attempt == 1 ? QStringLiteral("Code expiré.") : QStringLiteral("Code incorrect."));
        // Unlike an unexpected reply, a rejected code clears the boxes, so each round types six
        // digits again.
        EXPECT_EQ(boxes(), QString());
        EXPECT_EQ(QApplication::focusWidget(), box(0));
        if (attempt == 2) {
            // A resend in between does not give the attempts back.
            clock.advance(60s);
            QTest::mouseClick(resend(), Qt::LeftButton);
            drainEvents(6);
            EXPECT_EQ(dialog()->failedAttempts(), 2);
        }
    }
    // Four attempts are already counted, so this fifth rejection ends the dialog. The reason
    // therefore appears as a floating message and no longer in the error label.
    verifications.push_back(failure(QStringLiteral("invalid-argument")));
    type(QStringLiteral("000000"));
    EXPECT_EQ(runTask(std::move(task)), WhatsappOtpOutcome::failed);
    EXPECT_EQ(floatingText(), QStringLiteral("Trop de tentatives échouées."));
    EXPECT_EQ(FloatingMessage::current(window.get())->colour(), AppColors::danger);
}

TEST_F(WhatsappOtpDialogTest, FourRejectedCodesThenTheRightOneVerify) {
    auto task = start();
    for (int attempt = 0; attempt < 4; ++attempt) {
        verifications.push_back(failure(QStringLiteral("invalid-argument")));
        type(QStringLiteral("999999"));
    }
    // Four is the highest count that still leaves a try; the right code must be accepted at that
    // point.
    EXPECT_EQ(dialog()->failedAttempts(), 4);
    verifications.push_back(okAnswer(true));
    type(QStringLiteral("123456"));
    EXPECT_EQ(runTask(std::move(task)), WhatsappOtpOutcome::verified);
}

TEST_F(WhatsappOtpDialogTest, AWaitingCheckHoldsTheBoxesAndCancel) {
    auto task = start();
    // Held, so that the dialog can be examined between sending the code and the reply.
    verifications.push_back(Answer{{{QStringLiteral("ok"), true}}, std::nullopt, /*held=*/true});
    type(QStringLiteral("123456"));
    ASSERT_TRUE(gate.holding());
    EXPECT_FALSE(box(0)->isEnabled());
    EXPECT_FALSE(cancel()->isEnabled());
    // Neither the barrier nor Escape closes this dialog.
    DialogOverlay* overlay = DialogOverlay::topmost(window.get());
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(overlay, Qt::Key_Escape);
    drainEvents();
    EXPECT_NE(dialog(), nullptr);
    // The held reply still verifies, so the click and the Escape key left no pending cancellation
    // behind.
    gate.release();
    EXPECT_EQ(runTask(std::move(task)), WhatsappOtpOutcome::verified);
}

TEST_F(WhatsappOtpDialogTest, ResendWaitsSixtySecondsCountingDownThenStartsAgain) {
    auto task = start();
    EXPECT_FALSE(resend()->isEnabled());
    EXPECT_EQ(resend()->text(), QStringLiteral("Renvoyer dans 60s"));
    // The fake clock steps the countdown: 60 less 1 shows 59, less 58 more shows 1, and the last
    // second enables the button.
    clock.advance(1s);
    EXPECT_EQ(resend()->text(), QStringLiteral("Renvoyer dans 59s"));
    clock.advance(58s);
    EXPECT_EQ(resend()->text(), QStringLiteral("Renvoyer dans 1s"));
    EXPECT_FALSE(resend()->isEnabled());
    clock.advance(1s);
    EXPECT_TRUE(resend()->isEnabled());
    EXPECT_EQ(resend()->text(), QStringLiteral("Renvoyer le code"));

    type(QStringLiteral("12"));
    // Held, because the spinner that replaces the boxes is visible just while the resend is out.
    requests.push_back(Answer{{{QStringLiteral("sent"), true}}, std::nullopt, /*held=*/true});
    QTest::mouseClick(resend(), Qt::LeftButton);
    drainEvents();
    auto* spinner = dialog()->findChild<QWidget*>(QStringLiteral("otpSpinner"));
    EXPECT_TRUE(spinner->isVisible());
    EXPECT_FALSE(box(0)->isVisible());
    EXPECT_FALSE(resend()->isEnabled());
    gate.release();
    drainEvents(6);
    EXPECT_FALSE(spinner->isVisible());
    EXPECT_EQ(boxes(), QStringLiteral("12"));  // the boxes keep what they held
    EXPECT_EQ(QApplication::focusWidget(), box(0));
    // The countdown starts afresh with the reply, so the button stays off for another full 60
    // seconds.
    EXPECT_EQ(resend()->text(), QStringLiteral("Renvoyer dans 60s"));
    clock.advance(59s);
    EXPECT_FALSE(resend()->isEnabled());
    clock.advance(1s);
    EXPECT_TRUE(resend()->isEnabled());
    // Requests carry `salonId`, so this counts the first one and the resend.
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const auto& c) { return c.second.count("salonId"); }), 2);

    // The server may decide on a resend that no code is needed.
    requests.push_back(sent(false));
    QTest::mouseClick(resend(), Qt::LeftButton);
    EXPECT_EQ(runTask(std::move(task)), WhatsappOtpOutcome::verified);
}

TEST_F(WhatsappOtpDialogTest, AFailedResendClosesOnAFunctionErrorAndStaysOtherwise) {
    auto task = start();
    clock.advance(60s);
    // The first request has already been answered by start(), so this failure hits the resend.
    backend.transportFailures = 1;
    QTest::mouseClick(resend(), Qt::LeftButton);
    drainEvents(6);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(error(), QStringLiteral("Impossible d'envoyer le code WhatsApp. Réessayez plus tard."));
    EXPECT_TRUE(resend()->isEnabled());  // no new countdown: nothing was sent

    // A failure reported by the function closes the dialog, while the broken transport above left
    // it open for another try.
    requests.push_back(failure(QStringLiteral("unavailable")));
    QTest::mouseClick(resend(), Qt::LeftButton);
    EXPECT_EQ(runTask(std::move(task)), WhatsappOtpOutcome::failed);
    EXPECT_EQ(floatingText(), QStringLiteral("Erreur lors de l'envoi du code WhatsApp."));
}

TEST_F(WhatsappOtpDialogTest, ClosingWhileAResendIsOutShowsNothingWhenItFails) {
    auto task = start();
    clock.advance(60s);
    // The failure has to arrive after the dialog is gone, hence the gate.
    requests.push_back(Answer{{}, async::CloudError(QStringLiteral("unavailable"), QStringLiteral("Hors ligne")),
                              /*held=*/true});
    QTest::mouseClick(resend(), Qt::LeftButton);
    drainEvents();
    // Cancel works during a resend, unlike during a code check, where the button is disabled.
    QTest::mouseClick(cancel(), Qt::LeftButton);
    EXPECT_EQ(runTask(std::move(task)), WhatsappOtpOutcome::cancelled);
    // The late failure now meets a closed dialog and must not raise a message.
    gate.release();
    drainEvents(6);
    EXPECT_EQ(FloatingMessage::current(window.get()), nullptr);
}

}  // namespace
