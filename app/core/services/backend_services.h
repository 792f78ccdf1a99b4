#pragma once

namespace cloudapp {
struct CloudOptions;
}

// Starts what the chosen backend needs besides its clients, once the default cloud app exists:
// with the embedded backend, the in-process server side that answers the callable functions;
// with the cloud backend, the database client's ID token following the signed-in user.
void startBackendServices(const cloudapp::CloudOptions& options);
