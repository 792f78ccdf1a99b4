#pragma once

namespace cloudapp {
class Outbox;
}

namespace server {

// Serves the default app's functions in this process: the handlers of registerHandlers() on
// functions::EmbeddedBackend::shared(), over firestore::Firestore::instance(), with messages
// delivered to outbox and the caller taken from the identity client's
// signed-in user. Called once by start-up when the cloud options choose the embedded backend,
// after the default cloud app exists.
void installEmbedded(const cloudapp::Outbox& outbox);

}  // namespace server
