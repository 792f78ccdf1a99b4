#include "platform/storage/storage.h"

#include "platform/async/cloud_error.h"

namespace storage {

namespace {
Storage* installed = nullptr;
}

Storage& Storage::instance() {
    if (installed) return *installed;
    throw async::CloudError(QStringLiteral("no-app"), QStringLiteral("no file store has been set up"));
}

void Storage::setInstance(Storage* storage) { installed = storage; }

}  // namespace storage
