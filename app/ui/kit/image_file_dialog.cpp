#include "app/ui/kit/image_file_dialog.h"

#include <QFileDialog>
#include <coroutine>
#include <memory>

namespace {

// Resumes the waiting coroutine once, when the dialog finishes or is destroyed with its parent,
// and answers whether the dialog is still there. destroyed() comes from inside the dialog's
// destructor, when it is no longer a QFileDialog: the waiter must not touch it then, not even
// through a QPointer, which is only cleared after that signal.
struct DialogClosed {
    QFileDialog* dialog;
    std::shared_ptr<bool> gone = std::make_shared<bool>(false);

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiter) {
        auto resumed = std::make_shared<bool>(false);
        auto resume = [waiter, resumed] {
            if (std::exchange(*resumed, true)) return;
            waiter.resume();
        };
        QObject::connect(dialog, &QDialog::finished, resume);
        QObject::connect(dialog, &QObject::destroyed, [gone = gone, resume] {
            *gone = true;
            resume();
        });
    }
    bool await_resume() const noexcept { return !*gone; }
};

}  // namespace

QCoro::Task<std::optional<QString>> pickImageFile(QWidget* parent) {
    auto* dialog = new QFileDialog(parent);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilter(QStringLiteral("Images (*.png *.jpg *.jpeg *.webp)"));
    dialog->open();

    DialogClosed closed{dialog};
    const bool stillThere = co_await closed;

    if (!stillThere) co_return std::nullopt;
    dialog->deleteLater();  // we may be inside its own finished() signal
    if (dialog->result() != QDialog::Accepted || dialog->selectedFiles().size() != 1) co_return std::nullopt;
    co_return dialog->selectedFiles().constFirst();
}
