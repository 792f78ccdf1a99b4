#pragma once

namespace auth {

// Initialises libsodium once per process; every user of its functions calls this first.
void ensureSodium();

}  // namespace auth
