/*
 * Shows two small modal-style questions on one shared card layout: a confirmation with two buttons
 * and an alert with one. Each passes openDialog() a callback that builds the card and ties its
 * buttons to the dialog's handle; the button pressed ends the dialog through that handle, and the
 * caller gets the outcome by awaiting the returned task.
 */
#include "app/ui/kit/confirm_dialog.h"

#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/style_roles.h"
#include "app/ui/kit/card_frame.h"
#include "app/ui/kit/desktop_dialog.h"
#include "app/ui/kit/dialog_buttons.h"
#include "app/ui/kit/directional_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kConfirmWidth = 420;

// Returns the label it was given, so the call can be nested inside addWidget(). Wrapping lets a
// long title or text grow downwards instead of widening the card.
QLabel* wrapping(QLabel* label) {
    label->setWordWrap(true);
    return label;
}

// The card of a plain dialog: the title, the text, and the caller's row of buttons.
CardFrame* plainCard(const QString& title, const QString& text, QHBoxLayout* buttons) {
    auto* card = new CardFrame(CardStyle{.radius = 16});
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(24, 22, 24, 18);
    column->setSpacing(10);
    column->addWidget(wrapping(
        makeLabel(title, AppFonts::text(18, QFont::DemiBold), AppColors::textStrong, QStringLiteral("confirmTitle"))));
    column->addWidget(
        wrapping(makeLabel(text, AppFonts::text(14), AppColors::textSecondary, QStringLiteral("confirmText"))));
    column->addSpacing(10);
    // The row arrives without a parent; adding it here hands it to the column and makes its
    // buttons children of the card.
    column->addLayout(buttons);
    return card;
}

}  // namespace

QCoro::Task<std::optional<bool>> showConfirmDialog(QWidget* window, const QString& title, const QString& text,
                                                   const QString& cancelLabel, const QString& confirmLabel,
                                                   bool destructive) {
    // The strings come in as references, but the capture copies them, so the callback does not
    // depend on the caller's originals.
    return openDialog<bool>(window, kConfirmWidth, [=](DialogHandle<bool> handle) {
        const DialogButtons buttons =
            makeDialogButtons({cancelLabel, QStringLiteral("confirmCancelButton")},
                              {confirmLabel, QStringLiteral("confirmAcceptButton")},
                              destructive ? ButtonVariant::Danger : ButtonVariant::Primary);
        CardFrame* card = plainCard(title, text, buttons.row);
        // Cancel completes with a contained false, not with an empty optional. A caller has to
        // read the value itself: testing only whether there is one would take a cancel for a
        // consent.
        QObject::connect(buttons.cancel, &QPushButton::clicked, card, [handle] { handle.complete(false); });
        QObject::connect(buttons.action, &QPushButton::clicked, card, [handle] { handle.complete(true); });
        return card;
    });
}

// The strings are taken by value because this is a coroutine: its frame keeps the copies across
// the suspension, where references could outlive what they refer to.
QCoro::Task<> showAlertDialog(QWidget* window, QString title, QString text, QString okLabel) {
    const std::function<QWidget*(DialogHandle<bool>)> build = [=](DialogHandle<bool> handle) {
        auto* ok = new QPushButton(okLabel);
        ok->setObjectName(QStringLiteral("alertOkButton"));
        ok->setCursor(Qt::PointingHandCursor);
        setButtonVariant(ok, ButtonVariant::Primary);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(ok);
        CardFrame* card = plainCard(title, text, buttons);
        QObject::connect(ok, &QPushButton::clicked, card, [handle] { handle.close(); });
        return card;
    };
    QCoro::Task<std::optional<bool>> shown = openDialog<bool>(window, kConfirmWidth, build);
    // Awaited only to wait for the end of the dialog; the result is dropped, as an alert has no
    // answer to report.
    co_await std::move(shown);
}
