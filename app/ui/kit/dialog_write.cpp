/*
 * Runs a dialog's write and turns its outcome into a closed dialog or a translated message.
 */
#include "app/ui/kit/dialog_write.h"

#include "app/core/services/translate.h"
#include "platform/async/cloud_error.h"

QCoro::Task<std::optional<QString>> closeWhenWritten(DialogHandle<> handle, QCoro::Task<> writing) {
    try {
        QCoro::Task<> held = whileWriting(handle, std::move(writing));
        co_await std::move(held);
    } catch (const std::exception& e) {
        co_return i18n::tr("common_save_failed", {{"code", async::asCloudError(e).code()}});
    }
    // whileWriting has released its hold by now; under the hold, close() would do nothing.
    handle.close();
    co_return std::nullopt;
}
