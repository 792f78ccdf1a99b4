/*
 * Drives the login screen through its widgets and checks what the user sees. submit fills the
 * fields and clicks the button, the attempt runs against a scripted identity backend, and settle
 * waits until the screen is no longer busy, after which the tests read the error box, the
 * signed-in state and the number of backend calls. Failures are queued on the backend before the
 * attempt that is to consume them. Other tests cover the Arabic mirror, a language change and the
 * dialogs that open over the screen.
 */
#include "app/core/services/app_localizations.h"
#include "app/ui/login/login_screen.h"
#include "app/ui/kit/dialog_overlay.h"
#include "app/ui/kit/floating_message.h"
#include "app/ui/theme/app_theme.h"
#include "app/ui/screen_world.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace screens_testing;

class LoginScreenTest : public ::testing::Test, public ScreenWorld {
protected:
    // The window takes ownership of the screen and deletes the one it held, so pointers to widgets
    // of an earlier screen are dead after this call.
    void open(const char* messageKey = nullptr) {
        window.setCentralWidget(screen = new LoginScreen(container, messageKey));
        ASSERT_TRUE(showWindow());
    }
    // Sets the texts and the layout direction together, and both hold for the whole application.
    // Tests call it before open(), or send a LanguageChange event afterwards to a screen already
    // shown.
    static void useLanguage(const char* code) {
        AppLocalizations::setCurrent(AppLocalizationsDelegate::load(QString::fromLatin1(code)));
        QApplication::setLayoutDirection(QByteArray(code) == "ar" ? Qt::RightToLeft : Qt::LeftToRight);
    }
    // The first and last columns holding ink (text, icons) inside a widget's border.
    static std::pair<int, int> inkColumns(QWidget* w) {
        const QImage image = w->grab().toImage();
        constexpr int inset = 4;
        // Both stay -1 when no pixel is dark enough. The inset of 4 skips the border, which could
        // otherwise count as ink at both edges; a grey value under 200 out of 255 counts as ink.
        int first = -1, last = -1;
        for (int x = inset; x < image.width() - inset; ++x)
            for (int y = inset; y < image.height() - inset; ++y)
                if (qGray(image.pixel(x, y)) < 200) {
                    if (first < 0) first = x;
                    last = x;
                    break;
                }
        return {first, last};
    }
    QLineEdit* email() const { return screen->findChild<QLineEdit*>(QStringLiteral("loginEmail")); }
    QLineEdit* password() const { return screen->findChild<QLineEdit*>(QStringLiteral("loginPassword")); }
    // Searched from the window, not the screen, because the dialogs' buttons are asked for by name
    // here too.
    QPushButton* button(const char* name) const { return window.findChild<QPushButton*>(QLatin1String(name)); }
    // Goes by the visible box, so a label that still holds an old text in a hidden box reads as no
    // error.
    QString shownError() const {
        auto* box = screen->findChild<QWidget*>(QStringLiteral("loginErrorBox"));
        if (!box->isVisible()) return {};
        return screen->findChild<QLabel*>(QStringLiteral("loginError"))->text();
    }
    // Types the credentials and presses "Se connecter", then lets the attempt finish.
    void submit(const QString& mail, const QString& pass) {
        email()->setText(mail);
        password()->setText(pass);
        QTest::mouseClick(button("loginSubmit"), Qt::LeftButton);
        settle();
    }
    // Lets the attempt under way run to its end.
    void settle() {
        // An attempt that outlasts 10 seconds fails the test. The drain afterwards handles events
        // still queued when the busy state ends.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !screen->isBusy(); }, 10000));
        drainEvents();
    }

    LoginScreen* screen = nullptr;
};

TEST_F(LoginScreenTest, MapsEachIdentityFailureToItsFrenchMessage) {
    open();
    const struct {
        const char* code;
        // The last code has no sentence of its own and falls back to the general one with the code
        // in brackets.
        const char* message;
    } cases[] = {
        {"user-not-found", "Aucun compte trouvé avec cet email."},
        {"wrong-password", "Mot de passe incorrect."},
        {"invalid-credential", "Mot de passe incorrect."},
        {"invalid-email", "Adresse email invalide."},
        {"user-disabled", "Ce compte a été désactivé."},
        {"too-many-requests", "Trop de tentatives. Réessayez dans quelques minutes."},
        {"network-request-failed", "Erreur réseau. Vérifiez votre connexion."},
        {"operation-not-allowed", "Erreur de connexion (operation-not-allowed)."},
    };
    // One screen serves the cases in turn, so each failure's message must replace the one before,
    // and the button must be usable again after each attempt.
    for (const auto& c : cases) {
        scripted->failSignIn(QString::fromLatin1(c.code));
        submit(auth_testing::kEmail, auth_testing::kPassword);
        EXPECT_EQ(shownError(), QString::fromUtf8(c.message)) << c.code;
        EXPECT_FALSE(screen->isBusy());
        EXPECT_TRUE(button("loginSubmit")->isEnabled());
    }
    EXPECT_FALSE(signedIn());
    EXPECT_TRUE(setupCalls.isEmpty());
}

TEST_F(LoginScreenTest, AFailureThatIsNotAnIdentityErrorIsUnexpected) {
    open();
    scripted->signInFailures.push_back([] { throw std::runtime_error("disque plein"); });
    submit(auth_testing::kEmail, auth_testing::kPassword);
    EXPECT_EQ(shownError(), QStringLiteral("Erreur inattendue : disque plein"));
}

TEST_F(LoginScreenTest, BlankFieldsAskForBothWithoutARequest) {
    open();
    const struct {
        const char* email;
        const char* password;
    } cases[] = {{"", ""}, {"   ", "   "}, {"owner@salon.ma", " \t "}, {"", "secret"}};
    // Spaces and tabs count as blank, and one blank field is enough: the third case has an address
    // but a password of blanks, the fourth a password but no address. None of the four may reach
    // the backend.
    for (const auto& c : cases) {
        submit(QString::fromUtf8(c.email), QString::fromUtf8(c.password));
        EXPECT_EQ(shownError(), QStringLiteral("Veuillez remplir tous les champs.")) << c.email << "|" << c.password;
        EXPECT_FALSE(screen->isBusy());
    }
    EXPECT_EQ(scripted->signInCalls, 0);
}

TEST_F(LoginScreenTest, TrimsBothFieldsBeforeSigningIn) {
    open();
    submit(QStringLiteral("  ") + auth_testing::kEmail + QStringLiteral(" "),
           QStringLiteral("\t") + auth_testing::kPassword + QStringLiteral("  "));
    EXPECT_TRUE(signedIn());
    EXPECT_EQ(shownError(), QString());
}

TEST_F(LoginScreenTest, AKeychainFailureAsksTheHostOnceAndRetriesOnce) {
    open();
    scripted->failSignIn(QStringLiteral("keychain-error"));
    submit(auth_testing::kEmail, auth_testing::kPassword);
    // One failure is queued, so call 1 throws, the host is asked for disableKeychainGroup, and
    // call 2 goes through: two calls for one click.
    EXPECT_EQ(setupCalls, QStringList{QStringLiteral("disableKeychainGroup")});
    EXPECT_EQ(scripted->signInCalls, 2);
    EXPECT_TRUE(signedIn());
    EXPECT_FALSE(screen->isBusy());
}

TEST_F(LoginScreenTest, ASecondKeychainFailureEndsTheAttemptWithItsCode) {
    open();
    scripted->failSignIn(QStringLiteral("keychain-error"));
    scripted->failSignIn(QStringLiteral("keychain-error"));
    // Three failures are queued but two may be used: a screen that kept retrying would show a
    // third call.
    scripted->failSignIn(QStringLiteral("keychain-error"));
    submit(auth_testing::kEmail, auth_testing::kPassword);
    EXPECT_EQ(scripted->signInCalls, 2);
    EXPECT_EQ(setupCalls.size(), 1);
    EXPECT_EQ(shownError(), QStringLiteral("Erreur de connexion (keychain-error)."));
    EXPECT_FALSE(screen->isBusy());
    EXPECT_TRUE(button("loginSubmit")->isEnabled());
}

TEST_F(LoginScreenTest, TheButtonWaitsWhileAnAttemptRunsAndReturnStartsOne) {
    open();
    email()->setText(auth_testing::kEmail);
    password()->setText(QStringLiteral("wrong-one"));
    QTest::keyClick(password(), Qt::Key_Return);
    // These checks come before settle and see the attempt under way: Return alone must have
    // started it and disabled the button.
    EXPECT_TRUE(screen->isBusy());
    EXPECT_FALSE(button("loginSubmit")->isEnabled());
    settle();
    EXPECT_FALSE(screen->isBusy());
    EXPECT_EQ(scripted->signInCalls, 1);
    EXPECT_EQ(shownError(), QStringLiteral("Mot de passe incorrect."));
}

TEST_F(LoginScreenTest, TheInitialMessageStaysUntilTheNextAttempt) {
    open("login_owners_only");
    EXPECT_EQ(shownError(), QStringLiteral("Accès réservé aux propriétaires de salon."));
    // The sign-in succeeds here, so an empty error shows that the attempt cleared the first
    // message.
    submit(auth_testing::kEmail, auth_testing::kPassword);
    EXPECT_EQ(shownError(), QString());
}

TEST_F(LoginScreenTest, ThePasswordIsHiddenUntilTheEyeIsPressed) {
    open();
    EXPECT_EQ(password()->echoMode(), QLineEdit::Password);
    auto* eye = password()->findChild<QAction*>(QStringLiteral("loginPasswordToggle"));
    ASSERT_NE(eye, nullptr);
    eye->trigger();
    EXPECT_EQ(password()->echoMode(), QLineEdit::Normal);
    eye->trigger();
    EXPECT_EQ(password()->echoMode(), QLineEdit::Password);
}

// In Arabic the whole form is mirrored: the labels and the hints of the fields start at the
// right like the fields' icons, and the forgot-password link sits at the trailing end, the left.
TEST_F(LoginScreenTest, InArabicLabelsAndHintsFollowTheMirroredLayout) {
    useLanguage("ar");
    open();
    drainEvents();  // the new screen's layout settles in the window already shown
    auto* label = screen->findChild<QLabel*>(QStringLiteral("loginEmailLabel"));
    EXPECT_EQ(label->text(), QStringLiteral("البريد الإلكتروني"));
    // inkColumns stops 4 pixels short of the edge. In a label 200 pixels wide the last column it
    // looks at is 195, and ink must reach 192 or further.
    EXPECT_GE(inkColumns(label).second, label->width() - 8) << "the label ends at the right";
    // An empty field shows its hint at the right, beside the field's icon, though an e-mail
    // address reads left to right.
    EXPECT_EQ(email()->placeholderText(), QStringLiteral("example@salon.com"));
    const auto [hintStart, hintEnd] = inkColumns(email());
    EXPECT_GT(hintStart, email()->width() / 2) << "the hint and the icon sit in the right half";
    // The field and the link are mapped to window coordinates first, since positions relative to
    // different parents could not be compared.
    const QRect field(email()->mapTo(&window, QPoint()), email()->size());
    const QRect forgot(button("loginForgot")->mapTo(&window, QPoint()), button("loginForgot")->size());
    EXPECT_EQ(forgot.left(), field.left());
}

TEST_F(LoginScreenTest, TheSubmitButtonKeepsItsHeightUnderTheApplicationsLook) {
    applyTheme(*qApp);
    open();
    drainEvents();
    EXPECT_EQ(button("loginSubmit")->height(), 48);
    // The style sheet belongs to the whole application, so it is cleared to keep this look out of
    // later tests.
    qApp->setStyleSheet(QString());
}

TEST_F(LoginScreenTest, ALanguageChangeRelabelsTheShownScreenAndItsError) {
    open();
    submit(QString(), QString());
    ASSERT_EQ(shownError(), QStringLiteral("Veuillez remplir tous les champs."));
    useLanguage("en");
    QEvent change(QEvent::LanguageChange);
    // The translations are already switched; this event is what tells the open window to fetch its
    // texts again. The error shown must change with no new attempt.
    QCoreApplication::sendEvent(&window, &change);
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("loginWelcome"))->text(), QStringLiteral("Welcome"));
    EXPECT_EQ(button("loginSubmit")->text(), QStringLiteral("Sign in"));
    EXPECT_EQ(email()->placeholderText(), QStringLiteral("example@salon.com"));
    EXPECT_EQ(shownError(), QStringLiteral("Please fill in all fields."));
}

TEST_F(LoginScreenTest, ForgotPasswordSendsOnlyForAnAddressAndConfirms) {
    open();
    email()->setText(QStringLiteral("ne-pas-copier@salon.ma"));
    QTest::mouseClick(button("loginForgot"), Qt::LeftButton);
    drainEvents();
    DialogOverlay* dialog = DialogOverlay::topmost(&window);
    ASSERT_NE(dialog, nullptr);
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("forgotEmail"));
    EXPECT_EQ(field->text(), QString()) << "the dialog does not copy the sign-in e-mail";

    // A blank address keeps the same dialog open and sends nothing, so the padded address that
    // follows accounts for the single reset call.
    field->setText(QStringLiteral("   "));
    QTest::mouseClick(button("forgotSend"), Qt::LeftButton);
    drainEvents(10);
    EXPECT_EQ(DialogOverlay::topmost(&window), dialog);
    EXPECT_EQ(scripted->resetCalls, 0);

    field->setText(QStringLiteral(" ") + auth_testing::kEmail);
    QTest::mouseClick(button("forgotSend"), Qt::LeftButton);
    drainEvents(20);
    EXPECT_EQ(scripted->resetCalls, 1);
    EXPECT_EQ(DialogOverlay::topmost(&window), nullptr);
    FloatingMessage* message = FloatingMessage::current(&window);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), QStringLiteral("Email de réinitialisation envoyé."));
}

TEST_F(LoginScreenTest, AFailedResetClosesTheDialogWithoutAWord) {
    open();
    // The same code has a message of its own at sign-in, but a failed reset stays silent: the
    // dialog closes and no confirmation appears.
    scripted->resetFailures.push_back(ScriptedIdentityBackend::thrower(QStringLiteral("too-many-requests")));
    QTest::mouseClick(button("loginForgot"), Qt::LeftButton);
    drainEvents();
    DialogOverlay::topmost(&window)->findChild<QLineEdit*>(QStringLiteral("forgotEmail"))->setText(auth_testing::kEmail);
    QTest::mouseClick(button("forgotSend"), Qt::LeftButton);
    drainEvents(20);
    EXPECT_EQ(DialogOverlay::topmost(&window), nullptr);
    EXPECT_EQ(FloatingMessage::current(&window), nullptr);
}

TEST_F(LoginScreenTest, CreateAccountOnlyExplainsTheMobileApp) {
    open();
    QTest::mouseClick(button("loginCreateAccount"), Qt::LeftButton);
    drainEvents();
    DialogOverlay* dialog = DialogOverlay::topmost(&window);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("infoTitle"))->text(), QStringLiteral("Inscription sur mobile"));
    QTest::mouseClick(button("infoUnderstood"), Qt::LeftButton);
    drainEvents();
    EXPECT_EQ(DialogOverlay::topmost(&window), nullptr);
    // The click closes the explanation and nothing else: no sign-in reaches the backend.
    EXPECT_EQ(scripted->signInCalls, 0);
}

}  // namespace
