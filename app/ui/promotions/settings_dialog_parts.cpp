/*
 * Builds the rows the settings dialogs are stacked from and runs their save. Each add function
 * creates its widgets and appends them to the given column, whose widget becomes their owner;
 * pointers are returned where the caller needs them later. Two of those, the save button and the
 * error label, go back into saveAndClose, which locks the button, awaits the write and ends the
 * dialog through its handle or reports the failure.
 */
#include "app/ui/promotions/settings_dialog_parts.h"

#include "app/core/services/translate.h"
#include "app/ui/kit/dialog_write.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/toggle_switch.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/style_roles.h"
#include "platform/async/cloud_error.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

namespace SettingsDialogParts {

ToggleSwitch* addSwitchLine(QVBoxLayout* column, const QString& title, const QString& subtitle, bool on,
                            const QString& objectName) {
    auto* row = new QHBoxLayout;
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(makeLabel(title, AppFonts::text(14, QFont::DemiBold), AppColors::textStrong));
    if (!subtitle.isEmpty()) {
        QLabel* sub = makeLabel(subtitle, AppFonts::text(12), AppColors::textSecondary);
        sub->setWordWrap(true);
        texts->addWidget(sub);
    }
    row->addLayout(texts, 1);
    auto* toggle = new ToggleSwitch;
    toggle->setObjectName(objectName);
    // Set before the caller gets the pointer, so a toggled handler connected afterwards does not
    // hear the initial position.
    toggle->setChecked(on);
    row->addWidget(toggle, 0, Qt::AlignVCenter);
    column->addLayout(row);
    return toggle;
}

void addDivider(QVBoxLayout* column) {
    auto* line = new QFrame;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(AppColors::border.name()));
    column->addWidget(line);
}

QLabel* addErrorText(QVBoxLayout* column) {
    QLabel* error = makeLabel(QString(), AppFonts::text(13), AppColors::danger, QStringLiteral("formError"));
    error->setWordWrap(true);
    // A hidden widget takes no space in the layout, so an unused error leaves no blank line.
    error->hide();
    column->addWidget(error);
    return error;
}

QPushButton* addSaveButton(QVBoxLayout* column, const QString& objectName) {
    auto* button = new QPushButton(i18n::tr("common_save"));
    button->setObjectName(objectName);
    setButtonVariant(button, ButtonVariant::Primary);
    button->setCursor(Qt::PointingHandCursor);
    column->addWidget(button);
    return button;
}

QCoro::Task<> saveAndClose(QPushButton* button, QLabel* error, DialogHandle<bool> handle,
                           std::function<QCoro::Task<>()> write) {
    // The dialog may be destroyed while the write is awaited. The raw pointers are therefore used
    // only before the await, and after it the guards, which turn null with their widgets.
    QPointer<QPushButton> guardButton(button);
    QPointer<QLabel> guardError(error);
    button->setEnabled(false);
    error->hide();
    // Holds a value only after a failure; an exception not derived from std::exception leaves the
    // coroutine instead.
    std::optional<QString> failure;
    try {
        QCoro::Task<> writing = write();
        QCoro::Task<> held = whileWriting(handle, std::move(writing));
        co_await std::move(held);
    } catch (const std::exception& e) {
        failure = i18n::tr("common_save_failed", {{"code", async::asCloudError(e).code()}});
    }
    if (!failure) {
        handle.complete(true);
        co_return;
    }
    if (guardButton) guardButton->setEnabled(true);
    if (guardError) {
        guardError->setText(*failure);
        guardError->show();
    }
}

}  // namespace SettingsDialogParts
