#include "app/ui/login/login_screen.h"
#include "app/ui/kit/dialog_overlay.h"
#include "app/ui/kit/floating_message.h"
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
    void open(std::optional<QString> message = std::nullopt) {
        window.setCentralWidget(screen = new LoginScreen(container, message));
        ASSERT_TRUE(showWindow());
    }
    QLineEdit* email() const { return screen->findChild<QLineEdit*>(QStringLiteral("loginEmail")); }
    QLineEdit* password() const { return screen->findChild<QLineEdit*>(QStringLiteral("loginPassword")); }
    QPushButton* button(const char* name) const { return window.findChild<QPushButton*>(QLatin1String(name)); }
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
        ASSERT_TRUE(QTest::qWaitFor([this] { return !screen->isBusy(); }, 10000));
        drainEvents();
    }

    LoginScreen* screen = nullptr;
};

TEST_F(LoginScreenTest, MapsEachIdentityFailureToItsFrenchMessage) {
    open();
    const struct {
        const char* code;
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
    EXPECT_EQ(setupCalls, QStringList{QStringLiteral("disableKeychainGroup")});
    EXPECT_EQ(scripted->signInCalls, 2);
    EXPECT_TRUE(signedIn());
    EXPECT_FALSE(screen->isBusy());
}

TEST_F(LoginScreenTest, ASecondKeychainFailureEndsTheAttemptWithItsCode) {
    open();
    scripted->failSignIn(QStringLiteral("keychain-error"));
    scripted->failSignIn(QStringLiteral("keychain-error"));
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
    EXPECT_TRUE(screen->isBusy());
    EXPECT_FALSE(button("loginSubmit")->isEnabled());
    settle();
    EXPECT_FALSE(screen->isBusy());
    EXPECT_EQ(scripted->signInCalls, 1);
    EXPECT_EQ(shownError(), QStringLiteral("Mot de passe incorrect."));
}

TEST_F(LoginScreenTest, TheInitialMessageStaysUntilTheNextAttempt) {
    open(QStringLiteral("Accès réservé aux propriétaires de salon."));
    EXPECT_EQ(shownError(), QStringLiteral("Accès réservé aux propriétaires de salon."));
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

// The screen's texts are French in every language: in an Arabic window its links look exactly as
// in a French one ("Mot de passe oublié ?" keeps its question mark at the end), while the
// mirrored layout puts the forgot-password link at the trailing end, now the left.
TEST_F(LoginScreenTest, InAnArabicWindowTheFrenchLinksReadAsInFrench) {
    const char* links[] = {"loginForgot", "loginCreateAccount"};
    open();
    std::vector<QImage> leftToRight;
    for (const char* name : links) leftToRight.push_back(button(name)->grab().toImage());

    QApplication::setLayoutDirection(Qt::RightToLeft);
    open();
    drainEvents();  // the new screen's layout settles in the window already shown
    for (size_t i = 0; i < std::size(links); ++i)
        EXPECT_TRUE(button(links[i])->grab().toImage() == leftToRight[i]) << links[i] << " reads differently";
    const QRect field(email()->mapTo(&window, QPoint()), email()->size());
    const QRect forgot(button("loginForgot")->mapTo(&window, QPoint()), button("loginForgot")->size());
    EXPECT_EQ(forgot.left(), field.left());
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
    EXPECT_EQ(scripted->signInCalls, 0);
}

}  // namespace
