#pragma once

#include "platform/auth/rest_identity_backend.h"
#include "platform/cloudapp/cloud_options.h"

#include <memory>

namespace auth {

class Auth;

// The identity service's REST front ends as the options name them: the cloud's hosts, or the
// emulator's origin when one is set.
RestIdentityOptions restIdentityOptions(const cloudapp::CloudOptions& options);

// Builds the identity client of the default cloud app: its backend as the app's options choose
// (the embedded service, or the cloud's REST API), with the system's secret service as
// credential store.
std::unique_ptr<Auth> makeDefaultAuth();

}  // namespace auth
