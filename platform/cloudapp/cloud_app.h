#pragma once

#include "platform/cloudapp/cloud_options.h"

namespace cloudapp {

// The default cloud app: created once at start-up with the program's options. With the embedded
// backend it makes sure that the data folder is the owner's alone (usePrivateFolder), opens the
// document store in it and installs it as firestore::Firestore::instance(); the identity client
// and the other clients are created over it at their first use.
class CloudApp {
public:
    // Creates the default app. Calling it again with the same options returns the same app;
    // with other options it fails with "duplicate-app". A data folder that is not safe to use
    // fails with usePrivateFolder's errors, and opening the store with the store's
    // ("unavailable" when another process holds it); the app then does not exist.
    static CloudApp& initializeApp(const CloudOptions& options);
    static bool defaultAppExists();
    // The default app; "no-app" before initializeApp.
    static CloudApp& instance();

    const CloudOptions& options() const { return m_options; }

private:
    explicit CloudApp(CloudOptions options) : m_options(std::move(options)) {}
    CloudOptions m_options;
};

}  // namespace cloudapp
