#include "platform/storage/storage.h"

#include "platform/cloudapp/cloud_app.h"
#include "platform/storage/embedded_storage.h"

#include <memory>

namespace storage {

namespace {
Storage* installed = nullptr;
}

Storage& Storage::instance() {
    if (installed) return *installed;
    // Created at first use over the default app's data folder; CloudApp::instance() fails with
    // "no-app" before start-up has created it. The store lives as long as the process, so the
    // reference handed out never dangles.
    static std::unique_ptr<Storage> defaultStore;
    if (!defaultStore) defaultStore = std::make_unique<EmbeddedStorage>(cloudapp::CloudApp::instance().options().dataDir);
    return *defaultStore;
}

void Storage::setInstance(Storage* storage) { installed = storage; }

}  // namespace storage
