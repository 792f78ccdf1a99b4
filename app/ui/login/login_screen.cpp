/*
 * Shows the sign-in form beside a brand panel and runs the attempts made from it. The constructor
 * builds the widgets with their translated texts still empty; retranslate fills them in, and does
 * so again when the language changes. The button or Return starts signIn as a detached task, which
 * checks the fields, sets the busy state, awaits the auth service and reports a failure, retrying
 * once after a keychain error. Errors are stored as functions that produce their text, so
 * showError can word the same error again in another language.
 */
#include "app/ui/login/login_screen.h"

#include "app/ui/login/login_brand_panel.h"
#include "app/ui/login/login_dialogs.h"
#include "app/core/providers/auth_providers.h"
#include "app/ui/kit/material_icon.h"
#include "app/ui/login/sign_in_messages.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/style_roles.h"
#include "app/core/services/translate.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/loading_view.h"
#include "platform/async/clock.h"
#include "platform/async/cloud_error.h"
#include "platform/async/detach.h"
#include "platform/channel/method_channel.h"
#include "platform/state/container.h"

#include <QAction>
#include <QEvent>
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

// A label of the form: its text starts at the layout's leading side (the right in Arabic).
DirectionalLabel* label(const QFont& font, const QColor& colour, const QString& name) {
    DirectionalLabel* l = makeLabel(QString(), font, colour, name);
    l->setWordWrap(true);
    return l;
}

QLineEdit* field(const char* name, MaterialIcon icon) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    edit->setMinimumHeight(46);
    edit->addAction(materialIcon(icon, AppColors::textMuted, 20), QLineEdit::LeadingPosition);
    return edit;
}

QPushButton* textButton(const char* name) {
    auto* b = new QPushButton;
    b->setObjectName(QLatin1String(name));
    b->setCursor(Qt::PointingHandCursor);
    setButtonVariant(b, ButtonVariant::Text);
    return b;
}

}  // namespace

LoginScreen::LoginScreen(state::Container& container, const char* initialMessageKey, QWidget* parent)
    : QWidget(parent), m_container(container) {
    setObjectName(QStringLiteral("loginScreen"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new LoginBrandPanel, 5);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // buildForm has to run before setError and retranslate below, which write to the widgets it
    // creates.
    scroll->setWidget(buildForm());
    row->addWidget(scroll, 4);
    // The lambda keeps the pointer, not a copy of the key, and runs again at each language change.
    // The key must therefore live as long as this message is stored, as a string literal does.
    if (initialMessageKey) setError([initialMessageKey] { return i18n::tr(initialMessageKey); });
    else setError({});
    retranslate();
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
    // The form gets 100 of 102 parts of the width until it reaches kFormMaxWidth. In a row 1000
    // pixels wide it stops at 400, and the two stretches share the rest, about 300 on each side.
    centred->addWidget(form, 100);
    centred->addStretch(1);
    outer->addStretch(1);
    outer->addLayout(centred);
    outer->addStretch(1);

    m_welcome = label(AppFonts::text(32, QFont::Bold), AppColors::textStrong, QStringLiteral("loginWelcome"));
    column->addWidget(m_welcome);
    m_intro = label(AppFonts::text(15), AppColors::textSecondary, QStringLiteral("loginIntro"));
    column->addWidget(m_intro);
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
    m_errorLabel = label(AppFonts::text(14), AppColors::danger, QStringLiteral("loginError"));
    errorRow->addWidget(m_errorLabel, 1);
    column->addWidget(m_errorBox);
    column->addSpacing(8);

    m_emailLabel = label(AppFonts::text(14, QFont::DemiBold), AppColors::text, QStringLiteral("loginEmailLabel"));
    column->addWidget(m_emailLabel);
    m_email = field("loginEmail", MaterialIcon::mailOutline);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    column->addWidget(m_email);
    column->addSpacing(10);

    m_passwordLabel = label(AppFonts::text(14, QFont::DemiBold), AppColors::text, QStringLiteral("loginPasswordLabel"));
    column->addWidget(m_passwordLabel);
    m_password = field("loginPassword", MaterialIcon::lockOutline);
    m_password->setPlaceholderText(QStringLiteral("••••••••"));
    m_password->setEchoMode(QLineEdit::Password);
    QAction* eye = m_password->addAction(materialIcon(MaterialIcon::visibility, AppColors::textMuted, 20),
                                         QLineEdit::TrailingPosition);
    eye->setObjectName(QStringLiteral("loginPasswordToggle"));
    // The mode is read before it is flipped, so hidden describes the state before the press and
    // the icon the state after it: visibilityOff while the password is readable.
    connect(eye, &QAction::triggered, this, [this, eye] {
        const bool hidden = m_password->echoMode() == QLineEdit::Password;
        m_password->setEchoMode(hidden ? QLineEdit::Normal : QLineEdit::Password);
        eye->setIcon(materialIcon(hidden ? MaterialIcon::visibilityOff : MaterialIcon::visibility,
                                  AppColors::textMuted, 20));
    });
    column->addWidget(m_password);

    m_forgot = textButton("loginForgot");
    column->addWidget(m_forgot, 0, Qt::AlignTrailing);
    column->addSpacing(6);

    // The button shows a small white spinner in place of its text while an attempt runs.
    m_submit = new QPushButton;
    m_submit->setObjectName(QStringLiteral("loginSubmit"));
    m_submit->setMinimumHeight(48);
    m_submit->setCursor(Qt::PointingHandCursor);
    setButtonVariant(m_submit, ButtonVariant::Primary);
    // The spinner sits in a layout on the button itself and so becomes the button's child. setBusy
    // relies on this when it looks the spinner up with findChild.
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
    m_noAccount = makeLabel(QString(), AppFonts::text(14), AppColors::textSecondary, QStringLiteral("loginNoAccount"));
    signUpRow->addWidget(m_noAccount);
    m_createAccount = textButton("loginCreateAccount");
    signUpRow->addWidget(m_createAccount);
    signUpRow->addStretch(1);
    column->addLayout(signUpRow);

    connect(m_submit, &QPushButton::clicked, this, &LoginScreen::startSignIn);
    connect(m_email, &QLineEdit::returnPressed, this, &LoginScreen::startSignIn);
    connect(m_password, &QLineEdit::returnPressed, this, &LoginScreen::startSignIn);
    connect(m_forgot, &QPushButton::clicked, this, [this] {
        // The sender holds the service's address and not this screen, so a dialog that outlasts
        // the screen can still send. The service itself must outlive the dialog and its request.
        AuthService* service = &authService();
        PasswordResetSender send = [service](QString email) { return service->sendPasswordResetEmail(email); };
        async::detach(showForgotPasswordDialog(window(), std::move(send), async::Clock::instance()),
                      QStringLiteral("The password-reset dialog"));
    });
    connect(m_createAccount, &QPushButton::clicked, this, [this] {
        async::detach(showCreateAccountInfoDialog(window()), QStringLiteral("The account information dialog"));
    });
    return page;
}

void LoginScreen::retranslate() {
    m_welcome->setText(i18n::tr("login_welcome"));
    m_intro->setText(i18n::tr("login_intro"));
    m_emailLabel->setText(i18n::tr("login_email"));
    m_email->setPlaceholderText(i18n::tr("login_email_hint"));
    m_passwordLabel->setText(i18n::tr("login_password"));
    m_forgot->setText(i18n::tr("login_forgot_password"));
    m_noAccount->setText(i18n::tr("login_no_account"));
    m_createAccount->setText(i18n::tr("login_create_account"));
    // While an attempt runs the text stays empty for the spinner; setBusy(false) later sets it in
    // the language active by then.
    if (!m_busy) m_submit->setText(i18n::tr("login_submit"));
    // Runs the stored message function again, so that an error on display changes language too.
    showError();
    followDirection();
}

// Hints start at the layout's leading side like the labels above them: an e-mail address would
// otherwise keep to the left of an Arabic form.
void LoginScreen::followDirection() {
    // Qt normally swaps left and right alignment in a right-to-left context. AlignAbsolute turns
    // that off, so the side chosen here is not mirrored a second time.
    const Qt::Alignment side = layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    for (QLineEdit* edit : {m_email, m_password}) edit->setAlignment(Qt::AlignAbsolute | side | Qt::AlignVCenter);
}

void LoginScreen::changeEvent(QEvent* event) {
    // One switch of language may bring both events. Since retranslate also calls followDirection,
    // the alignment may be set twice, with the same result.
    if (event->type() == QEvent::LanguageChange) retranslate();
    if (event->type() == QEvent::LayoutDirectionChange) followDirection();
    QWidget::changeEvent(event);
}

void LoginScreen::startSignIn() { async::detach(signIn(), QStringLiteral("Signing in")); }

QCoro::Task<> LoginScreen::signIn(bool isRetry) {
    const QString email = m_email->text().trimmed();
    const QString password = m_password->text().trimmed();
    // This way out comes before setBusy(true), so it leaves the busy state as it was.
    if (email.isEmpty() || password.isEmpty()) {
        setError([] { return i18n::tr("login_fill_all_fields"); });
        co_return;
    }
    setBusy(true);
    setError({});

    // The screen may be destroyed during a wait. After each co_await, self has to be tested before
    // any member is used.
    QPointer self(this);
    // Failures are recorded here and handled after the try, because C++ does not allow co_await
    // inside a catch handler and the keychain path has to wait.
    std::optional<async::CloudError> failure;
    std::optional<QString> unexpected;
    try {
        QCoro::Task<auth::User> attempt = authService().signInWithEmail(email, password);
        co_await std::move(attempt);
    } catch (const async::CloudError& e) {
        // CloudError is caught first to keep its code, which decides on the retry and the message.
        // The handler below keeps only the exception's text.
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
        // The inner call reads the fields again, so what was typed during the waits counts for the
        // retry.
        QCoro::Task<> retry = signIn(/*isRetry=*/true);
        co_await std::move(retry);
        // The inner call returns early if a field was emptied meanwhile, and then leaves the busy
        // state set by this call. Clearing it here covers that case.
        if (self) setBusy(false);
        co_return;
    }
    if (!self) co_return;
    // The code is captured rather than the finished text, so the message can be worded again after
    // a language change.
    if (failure) setError([code = failure->code()] { return signInMessageForCode(code); });
    else if (unexpected)
        setError([what = *unexpected] {
            return i18n::tr("login_error_unexpected", {{QStringLiteral("error"), what}});
        });
    // Also reached after a success if the screen still exists; the error box is then already
    // hidden by the setError({}) above.
    setBusy(false);
}

// The service is read from the container at each call instead of being kept. The provider must
// yield a non-null pointer, as it is dereferenced at once.
AuthService& LoginScreen::authService() const { return *m_container.read(authServiceProvider); }

void LoginScreen::setError(std::function<QString()> message) {
    m_errorMessage = std::move(message);
    showError();
}

void LoginScreen::showError() {
    // m_error holds the current wording, and errorText returns it. An empty function gives
    // nullopt, which hides the box; a function that returns an empty text would still show it,
    // since only has_value is tested.
    m_error = m_errorMessage ? std::optional<QString>(m_errorMessage()) : std::nullopt;
    m_errorLabel->setText(m_error.value_or(QString()));
    m_errorBox->setVisible(m_error.has_value());
}

void LoginScreen::setBusy(bool busy) {
    m_busy = busy;
    m_submit->setEnabled(!busy);
    m_submit->setText(busy ? QString() : i18n::tr("login_submit"));
    m_submit->findChild<Spinner*>()->setVisible(busy);
}
