/*
 * Lays out form pieces and runs a form's write against its open dialog. writeChanges serves forms
 * that collect a change map: an empty map closes at once, otherwise runWrite is started detached.
 * runWrite locks the buttons, clears the old error and awaits closeWhenWritten, whose result is
 * empty on success and the failure text otherwise.
 */
#include "app/ui/salon/dialog_parts.h"

#include "app/ui/kit/dialog_write.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "platform/async/detach.h"

#include <QAbstractButton>
#include <QPointer>
#include <QVBoxLayout>

namespace DialogParts {

QWidget* labelled(const QString& caption, QWidget* field) {
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(makeLabel(caption, AppFonts::text(13, QFont::Medium), AppColors::textSecondary));
    column->addWidget(field);
    return holder;
}

QLabel* errorLine() {
    QLabel* line = makeLabel(QString(), AppFonts::text(13), AppColors::danger, QStringLiteral("formError"));
    line->setWordWrap(true);
    line->hide();
    return line;
}

void showError(QLabel* line, const QString& message) {
    line->setText(message);
    // An empty message hides the line, which is how runWrite clears an earlier failure.
    line->setVisible(!message.isEmpty());
}

QCoro::Task<> runWrite(QWidget* dialog, QList<QAbstractButton*> buttons, QLabel* error, DialogHandle<> handle,
                       std::function<QCoro::Task<>()> write) {
    QPointer<QWidget> self(dialog);
    for (QAbstractButton* button : buttons) button->setEnabled(false);
    showError(error, QString());
    QCoro::Task<> writing = write();
    QCoro::Task<std::optional<QString>> closing = closeWhenWritten(handle, std::move(writing));
    const std::optional<QString> failure = co_await std::move(closing);
    // self stands for the buttons and the error line too: they are raw pointers, so they must live
    // as long as the dialog body.
    if (!failure || !self) co_return;
    for (QAbstractButton* button : buttons) button->setEnabled(true);
    showError(error, *failure);
}

void writeChanges(QWidget* dialog, QAbstractButton* button, QLabel* error, DialogHandle<> handle,
                  std::function<QCoro::Task<>(firestore::Map)> save, firestore::Map changes, const char* what) {
    if (changes.empty()) {
        handle.close();
        return;
    }
    // save and changes are captured by value because the write can run on after this function
    // returns.
    async::detach(runWrite(dialog, {button}, error, handle, [save, changes] { return save(changes); }), what);
}

}  // namespace DialogParts
