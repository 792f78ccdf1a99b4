#include "app/ui/salon/dialog_parts.h"

#include "app/core/services/translate.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "platform/async/cloud_error.h"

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
    line->setVisible(!message.isEmpty());
}

QString saveFailure(const std::exception& error) {
    return i18n::tr("common_save_failed", {{"code", async::asCloudError(error).code()}});
}

QCoro::Task<> runWrite(QWidget* dialog, QList<QAbstractButton*> buttons, QLabel* error, DialogHandle<> handle,
                       std::function<QCoro::Task<>()> write) {
    QPointer<QWidget> self(dialog);
    for (QAbstractButton* button : buttons) button->setEnabled(false);
    showError(error, QString());
    std::optional<QString> failure;
    try {
        QCoro::Task<> writing = write();
        co_await std::move(writing);
    } catch (const std::exception& e) {
        failure = saveFailure(e);
    }
    if (!failure) {
        handle.close();
        co_return;
    }
    if (!self) co_return;
    for (QAbstractButton* button : buttons) button->setEnabled(true);
    showError(error, *failure);
}

}  // namespace DialogParts
