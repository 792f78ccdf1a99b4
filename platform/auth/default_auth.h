#pragma once

#include <memory>

namespace auth {

class Auth;

// Builds the identity client of the default cloud app: its backend as the app's options choose,
// with the system's secret service as credential store.
std::unique_ptr<Auth> makeDefaultAuth();

}  // namespace auth
