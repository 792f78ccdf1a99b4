/*
 * Asks for a name and a phone and passes them to a write supplied by the caller, staying open
 * until that succeeds or the dialog is closed. The confirm button and Enter in the phone field
 * both lead to submit, which checks the phone, locks the buttons, awaits the write and then either
 * closes through the dialog handle or shows the error and unlocks.
 */
#include "app/ui/clients/block_client_dialog.h"

#include "app/core/services/translate.h"
#include "app/ui/kit/dialog_buttons.h"
#include "app/ui/kit/dialog_write.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/style_roles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kDialogWidth = 420;
}

// The result of openDialog is dropped, so the caller can't tell a cancel from a finished block.
QCoro::Task<> BlockClientDialog::show(QWidget* window, Block block) {
    const std::function<QWidget*(DialogHandle<>)> build = [block](DialogHandle<> handle) {
        return new BlockClientDialog(block, handle);
    };
    QCoro::Task<std::optional<std::monostate>> dialog = openDialog<std::monostate>(window, kDialogWidth, build);
    co_await std::move(dialog);
}

BlockClientDialog::BlockClientDialog(Block block, DialogHandle<> handle, QWidget* parent)
    : CardFrame(CardStyle{.radius = 16}, parent), m_block(std::move(block)), m_handle(std::move(handle)) {
    setObjectName(QStringLiteral("blockClientDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 18);
    column->setSpacing(12);
    column->addWidget(makeLabel(i18n::tr("clients_block_client"), AppFonts::text(18, QFont::DemiBold),
                                AppColors::textStrong, QStringLiteral("blockTitle")));

    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("blockName"));
    m_name->setPlaceholderText(i18n::tr("common_name"));
    column->addWidget(m_name);
    m_phone = new QLineEdit;
    m_phone->setObjectName(QStringLiteral("blockPhone"));
    m_phone->setPlaceholderText(i18n::tr("common_phone"));
    // Only a hint to on-screen keyboards: other characters can still be typed or pasted.
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    column->addWidget(m_phone);

    m_error = makeLabel(QString(), AppFonts::text(13), AppColors::danger, QStringLiteral("blockError"));
    m_error->setWordWrap(true);
    m_error->hide();
    column->addWidget(m_error);
    column->addSpacing(4);

    const DialogButtons buttons =
        makeDialogButtons({i18n::tr("common_cancel"), QStringLiteral("blockCancel")},
                          {i18n::tr("clients_block"), QStringLiteral("blockConfirm")}, ButtonVariant::Danger);
    m_cancel = buttons.cancel;
    m_confirm = buttons.action;
    column->addLayout(buttons.row);

    connect(m_cancel, &QPushButton::clicked, this, [this] { m_handle.close(); });
    connect(m_confirm, &QPushButton::clicked, this, [this] { submit(); });
    connect(m_phone, &QLineEdit::returnPressed, this, [this] { submit(); });
}

void BlockClientDialog::setBusy(bool busy) {
    m_busy = busy;
    m_confirm->setEnabled(!busy);
    m_cancel->setEnabled(!busy);
}

QCoro::Task<> BlockClientDialog::submit() {
    const QString phone = m_phone->text().trimmed();
    // The busy check is needed besides the disabled button, because Enter in the phone field comes
    // here too.
    if (phone.isEmpty() || m_busy) co_return;
    const QString typedName = m_name->text().trimmed();
    // The fallback is stored as text, in the language shown now.
    const QString name = typedName.isEmpty() ? i18n::tr("common_unknown") : typedName;
    setBusy(true);
    m_error->hide();

    // The dialog may be destroyed during the wait. The guard shows that afterwards, and the local
    // handle can still be asked when m_handle is gone.
    QPointer<BlockClientDialog> self(this);
    const DialogHandle<> handle = m_handle;
    // Kept optional so that an exception with an empty message still counts as a failure.
    std::optional<QString> failure;
    try {
        QCoro::Task<> write = m_block(name, phone);
        QCoro::Task<> held = whileWriting(handle, std::move(write));
        co_await std::move(held);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    // Members are used again below, so this test must come first. A dialog closed meanwhile gets
    // neither a second close nor an error text.
    if (!self || !handle.isOpen()) co_return;
    if (!failure) {
        handle.close();
        co_return;
    }
    setBusy(false);
    m_error->setText(i18n::tr("common_error") + QStringLiteral(" : ") + *failure);
    m_error->show();
}
