/*
 * Builds the two dialogs of the sign-in screen, one that asks for a password-reset e-mail and one
 * that explains where accounts are created. Each show function hands openDialog a builder that
 * makes the card, then waits for the dialog to end and drops its result. The buttons act through
 * the DialogHandle given to the builder. In the reset dialog the send button starts sendReset as a
 * detached task, which awaits the sender, closes the dialog and, on success, shows a floating
 * message over the window.
 */
#include "app/ui/login/login_dialogs.h"

#include "app/core/services/translate.h"
#include "app/ui/kit/material_icon.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/style_roles.h"
#include "app/ui/kit/card_frame.h"
#include "app/ui/kit/desktop_dialog.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/floating_message.h"
#include "platform/async/detach.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kForgotWidth = 440;
constexpr int kInfoWidth = 420;

// A paragraph that starts at the layout's leading side, whatever its script.
QLabel* paragraph(const QString& text, const QFont& font, const QColor& colour) {
    QLabel* label = makeLabel(text, font, colour);
    label->setWordWrap(true);
    return label;
}

QPushButton* button(const QString& text, ButtonVariant variant, const char* name) {
    auto* b = new QPushButton(text);
    b->setObjectName(QLatin1String(name));
    b->setCursor(Qt::PointingHandCursor);
    setButtonVariant(b, variant);
    return b;
}

CardFrame* dialogCard(QVBoxLayout*& column) {
    auto* card = new CardFrame(CardStyle{.radius = 16});
    // The caller gets the column through the reference parameter. The layout is constructed on the
    // card, so the card owns it and the widgets added to it become the card's children.
    column = new QVBoxLayout(card);
    column->setContentsMargins(24, 22, 24, 18);
    column->setSpacing(12);
    return card;
}

// The sending runs on its own: the dialog may be closed meanwhile, and a second press sends a
// second request, as the dialog keeps no busy state.
QCoro::Task<> sendReset(QPointer<QWidget> window, DialogHandle<> handle, PasswordResetSender send, QString email,
                        async::Clock& clock) {
    bool sent = true;
    try {
        // Both the call and the wait are inside the try, so a sender that throws at once is
        // handled like one that fails later. The clock is a reference kept across the wait and
        // must outlive it.
        QCoro::Task<> sending = send(email);
        co_await std::move(sending);
    } catch (...) {
        sent = false;  // a refused or failed request closes the dialog without a word
    }
    handle.close();
    // The window is tested after the wait: the QPointer turns null if it was destroyed meanwhile,
    // and then there is nothing to show the message over.
    if (sent && window)
        showFloatingMessage(window, clock, i18n::tr("login_reset_sent"), AppColors::success);
}

// One line of the information dialog: a small green check before the text.
QWidget* infoBullet(const QString& text) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 0, 0, 0);
    layout->setSpacing(10);
    auto* check = new QLabel;
    check->setPixmap(materialPixmap(MaterialIcon::checkCircle, AppColors::seed, 18));
    layout->addWidget(check, 0, Qt::AlignTop);
    layout->addWidget(paragraph(text, AppFonts::text(14), AppColors::text), 1);
    return row;
}

}  // namespace

QCoro::Task<> showForgotPasswordDialog(QWidget* window, PasswordResetSender send, async::Clock& clock) {
    // The lambdas copy this guarded pointer, which notices when the window is destroyed. The clock
    // goes along as a plain pointer, so it has to outlive the dialog and any request started from
    // it.
    QPointer<QWidget> host(window);
    async::Clock* messageClock = &clock;
    // The builder and the dialog's task are named: g++ 12 destroys temporaries of a co_await
    // expression twice.
    std::function<QWidget*(DialogHandle<>)> build = [host, send, messageClock](DialogHandle<> handle) {
        QVBoxLayout* column = nullptr;
        CardFrame* card = dialogCard(column);
        auto* title =
            paragraph(i18n::tr("login_reset_title"), AppFonts::text(18, QFont::DemiBold), AppColors::textStrong);
        title->setObjectName(QStringLiteral("forgotTitle"));
        column->addWidget(title);
        column->addWidget(paragraph(i18n::tr("login_email"), AppFonts::text(13, QFont::DemiBold), AppColors::text));
        auto* email = new QLineEdit;
        email->setObjectName(QStringLiteral("forgotEmail"));
        email->setPlaceholderText(i18n::tr("login_email_hint"));
        column->addWidget(email);
        column->addSpacing(8);

        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        auto* cancel = button(i18n::tr("common_cancel"), ButtonVariant::Text, "forgotCancel");
        auto* submit = button(i18n::tr("login_reset_send"), ButtonVariant::Primary, "forgotSend");
        buttons->addWidget(cancel);
        buttons->addWidget(submit);
        column->addLayout(buttons);
        QObject::connect(cancel, &QPushButton::clicked, card, [handle] { handle.close(); });
        // The card is the context object, so this connection ends with the card. The e-mail field
        // is a child of the same card, which keeps the captured pointer valid whenever the lambda
        // runs.
        QObject::connect(submit, &QPushButton::clicked, card, [host, handle, send, email, messageClock] {
            const QString address = email->text().trimmed();
            // A field with only spaces trims to an empty text: no request is made and the dialog
            // stays open.
            if (address.isEmpty()) return;
            async::detach(sendReset(host, handle, send, address, *messageClock),
                          QStringLiteral("Sending the password-reset e-mail"));
        });
        return card;
    };
    // The monostate result carries no answer: however the dialog ends, the caller only learns that
    // it has ended.
    QCoro::Task<std::optional<std::monostate>> dialog = openDialog<std::monostate>(window, kForgotWidth, build);
    co_await std::move(dialog);
}

QCoro::Task<> showCreateAccountInfoDialog(QWidget* window) {
    // Nothing is captured here, as the one button only closes the dialog through its handle.
    std::function<QWidget*(DialogHandle<>)> build = [](DialogHandle<> handle) {
        QVBoxLayout* column = nullptr;
        CardFrame* card = dialogCard(column);

        auto* titleRow = new QHBoxLayout;
        titleRow->setSpacing(12);
        auto* badge = new QLabel;
        badge->setFixedSize(40, 40);
        badge->setAlignment(Qt::AlignCenter);
        badge->setPixmap(materialPixmap(MaterialIcon::smartphone, AppColors::seed, 22));
        badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px;").arg(AppColors::brandPale.name()));
        titleRow->addWidget(badge);
        auto* title =
            paragraph(i18n::tr("login_mobile_title"), AppFonts::text(18, QFont::DemiBold), AppColors::textStrong);
        title->setObjectName(QStringLiteral("infoTitle"));
        // The title takes the width left beside the fixed badge, so a long translation wraps
        // there.
        titleRow->addWidget(title, 1);
        column->addLayout(titleRow);

        const QFont body = AppFonts::text(14);
        column->addWidget(paragraph(i18n::tr("login_mobile_where"), body, AppColors::text));
        column->addWidget(paragraph(i18n::tr("login_mobile_why"), body, AppColors::text));
        column->addWidget(infoBullet(i18n::tr("login_mobile_gps")));
        column->addWidget(infoBullet(i18n::tr("login_mobile_photos")));
        column->addWidget(paragraph(i18n::tr("login_mobile_then"), body, AppColors::textSecondary));
        column->addSpacing(6);
        auto* understood = button(i18n::tr("login_mobile_understood"), ButtonVariant::Primary, "infoUnderstood");
        column->addWidget(understood, 0, Qt::AlignTrailing);
        QObject::connect(understood, &QPushButton::clicked, card, [handle] { handle.close(); });
        return card;
    };
    QCoro::Task<std::optional<std::monostate>> dialog = openDialog<std::monostate>(window, kInfoWidth, build);
    co_await std::move(dialog);
}
