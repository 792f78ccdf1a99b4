#include "app/ui/login/login_screen.h"

#include "app/ui/login/login_brand_panel.h"
#include "app/ui/login/login_dialogs.h"
#include "app/core/providers/auth_providers.h"
#include "app/ui/kit/material_icon.h"
#include "app/ui/login/sign_in_messages.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/style_roles.h"
#include "app/ui/kit/loading_view.h"
#include "platform/async/cloud_error.h"
#include "platform/channel/method_channel.h"
#include "platform/state/container.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

constexpr int kFormMaxWidth = 400;

QLabel* label(const QString& text, const QFont& font, const QColor& colour) {
    auto* l = new QLabel(text);
    l->setFont(font);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour.name()));
    return l;
}

QLineEdit* field(const char* name, MaterialIcon icon, const QString& hint) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    edit->setPlaceholderText(hint);
    edit->setMinimumHeight(46);
    edit->addAction(materialIcon(icon, AppColors::textMuted, 20), QLineEdit::LeadingPosition);
    return edit;
}

QPushButton* textButton(const QString& text, const char* name) {
    // A button lays its text out in the window's direction, not the text's own: in an Arabic
    // window "Mot de passe oublié ?" would read "? Mot de passe oublié". A closing left-to-right
    // mark keeps these French texts in their own order.
    auto* b = new QPushButton(text + QChar(0x200E));
    b->setObjectName(QLatin1String(name));
    b->setCursor(Qt::PointingHandCursor);
    setButtonVariant(b, ButtonVariant::Text);
    return b;
}

}  // namespace

LoginScreen::LoginScreen(state::Container& container, std::optional<QString> initialMessage, QWidget* parent)
    : QWidget(parent), m_container(container) {
    setObjectName(QStringLiteral("loginScreen"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new LoginBrandPanel, 5);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(buildForm());
    row->addWidget(scroll, 4);
    setError(std::move(initialMessage));
}

QWidget* LoginScreen::buildForm() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("loginFormPage"));
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(40, 32, 40, 32);
    auto* form = new QWidget;
    form->setMaximumWidth(kFormMaxWidth);
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // Centred between stretches rather than by alignment, so that wrapped texts (the error
    // box) get the height of the width they are really given.
    auto* centred = new QHBoxLayout;
    centred->addStretch(1);
    centred->addWidget(form, 100);
    centred->addStretch(1);
    outer->addStretch(1);
    outer->addLayout(centred);
    outer->addStretch(1);

    column->addWidget(label(QStringLiteral("Bienvenue"), AppFonts::text(32, QFont::Bold), AppColors::textStrong));
    column->addWidget(label(QStringLiteral("Connectez-vous pour accéder à votre espace"), AppFonts::text(15),
                            AppColors::textSecondary));
    column->addSpacing(20);

    // The error box: only while there is an error text.
    m_errorBox = new QFrame;
    m_errorBox->setObjectName(QStringLiteral("loginErrorBox"));
    m_errorBox->setStyleSheet(QStringLiteral("#loginErrorBox { background: #FEF2F2; border: 1px solid #FECACA;"
                                             " border-radius: 10px; }"));
    auto* errorRow = new QHBoxLayout(m_errorBox);
    errorRow->setContentsMargins(12, 10, 12, 10);
    errorRow->setSpacing(10);
    auto* errorIcon = new QLabel;
    errorIcon->setPixmap(materialPixmap(MaterialIcon::errorOutline, AppColors::danger, 20));
    errorRow->addWidget(errorIcon, 0, Qt::AlignTop);
    m_errorLabel = label(QString(), AppFonts::text(14), AppColors::danger);
    m_errorLabel->setObjectName(QStringLiteral("loginError"));
    errorRow->addWidget(m_errorLabel, 1);
    column->addWidget(m_errorBox);
    column->addSpacing(8);

    column->addWidget(label(QStringLiteral("Email"), AppFonts::text(14, QFont::DemiBold), AppColors::text));
    m_email = field("loginEmail", MaterialIcon::mailOutline, QStringLiteral("exemple@salon.com"));
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    column->addWidget(m_email);
    column->addSpacing(10);

    column->addWidget(label(QStringLiteral("Mot de passe"), AppFonts::text(14, QFont::DemiBold), AppColors::text));
    m_password = field("loginPassword", MaterialIcon::lockOutline, QStringLiteral("••••••••"));
    m_password->setEchoMode(QLineEdit::Password);
    QAction* eye = m_password->addAction(materialIcon(MaterialIcon::visibility, AppColors::textMuted, 20),
                                         QLineEdit::TrailingPosition);
    eye->setObjectName(QStringLiteral("loginPasswordToggle"));
    connect(eye, &QAction::triggered, this, [this, eye] {
        const bool hidden = m_password->echoMode() == QLineEdit::Password;
        m_password->setEchoMode(hidden ? QLineEdit::Normal : QLineEdit::Password);
        eye->setIcon(materialIcon(hidden ? MaterialIcon::visibilityOff : MaterialIcon::visibility,
                                  AppColors::textMuted, 20));
    });
    column->addWidget(m_password);

    auto* forgot = textButton(QStringLiteral("Mot de passe oublié ?"), "loginForgot");
    column->addWidget(forgot, 0, Qt::AlignTrailing);
    column->addSpacing(6);

    // The button shows a small white spinner in place of its text while an attempt runs.
    m_submit = new QPushButton(QStringLiteral("Se connecter"));
    m_submit->setObjectName(QStringLiteral("loginSubmit"));
    m_submit->setMinimumHeight(48);
    m_submit->setCursor(Qt::PointingHandCursor);
    setButtonVariant(m_submit, ButtonVariant::Primary);
    auto* spinnerLayout = new QHBoxLayout(m_submit);
    spinnerLayout->setContentsMargins(0, 0, 0, 0);
    auto* spinner = new Spinner(20, Qt::white);
    spinner->setObjectName(QStringLiteral("loginSpinner"));
    spinner->hide();
    spinnerLayout->addWidget(spinner, 0, Qt::AlignCenter);
    column->addWidget(m_submit);
    column->addSpacing(14);

    auto* signUpRow = new QHBoxLayout;
    signUpRow->addStretch(1);
    signUpRow->addWidget(label(QStringLiteral("Pas encore de compte ?"), AppFonts::text(14), AppColors::textSecondary));
    auto* createAccount = textButton(QStringLiteral("Créer un compte"), "loginCreateAccount");
    signUpRow->addWidget(createAccount);
    signUpRow->addStretch(1);
    column->addLayout(signUpRow);

    connect(m_submit, &QPushButton::clicked, this, [this] { signIn(); });
    connect(m_email, &QLineEdit::returnPressed, this, [this] { signIn(); });
    connect(m_password, &QLineEdit::returnPressed, this, [this] { signIn(); });
    connect(forgot, &QPushButton::clicked, this, [this] {
        AuthService* service = &authService();
        showForgotPasswordDialog(window(), [service](QString email) { return service->sendPasswordResetEmail(email); });
    });
    connect(createAccount, &QPushButton::clicked, this, [this] { showCreateAccountInfoDialog(window()); });
    return page;
}

QCoro::Task<> LoginScreen::signIn(bool isRetry) {
    const QString email = m_email->text().trimmed();
    const QString password = m_password->text().trimmed();
    if (email.isEmpty() || password.isEmpty()) {
        setError(QStringLiteral("Veuillez remplir tous les champs."));
        co_return;
    }
    setBusy(true);
    setError(std::nullopt);

    QPointer self(this);
    std::optional<async::CloudError> failure;
    std::optional<QString> unexpected;
    try {
        QCoro::Task<auth::User> attempt = authService().signInWithEmail(email, password);
        co_await std::move(attempt);
    } catch (const async::CloudError& e) {
        failure = e;
    } catch (const std::exception& e) {
        unexpected = QString::fromUtf8(e.what());
    }
    // On success the gate replaces this screen; there is nothing more to do here.
    if (failure && failure->code() == QLatin1String("keychain-error") && !isRetry) {
        try {
            const channel::MethodChannel setup(setupChannel);
            QCoro::Task<QVariant> call = setup.invokeMethod(disableKeychainGroupMethod);
            co_await std::move(call);
        } catch (...) {
            // The host has no handler for it; the retry goes ahead all the same.
        }
        if (!self) co_return;
        QCoro::Task<> retry = signIn(/*isRetry=*/true);
        co_await std::move(retry);
        if (self) setBusy(false);
        co_return;
    }
    if (!self) co_return;
    if (failure) setError(signInMessageForCode(failure->code()));
    else if (unexpected) setError(QStringLiteral("Erreur inattendue : ") + *unexpected);
    setBusy(false);
}

AuthService& LoginScreen::authService() const { return *m_container.read(authServiceProvider); }

void LoginScreen::setError(std::optional<QString> text) {
    m_error = std::move(text);
    m_errorLabel->setText(m_error.value_or(QString()));
    m_errorBox->setVisible(m_error.has_value());
}

void LoginScreen::setBusy(bool busy) {
    m_busy = busy;
    m_submit->setEnabled(!busy);
    m_submit->setText(busy ? QString() : QStringLiteral("Se connecter"));
    m_submit->findChild<Spinner*>()->setVisible(busy);
}
