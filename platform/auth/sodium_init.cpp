/*
 * Initialises libsodium on the first call and remembers the outcome, so after a failure every
 * later call throws too.
 */
#include "platform/auth/sodium_init.h"

#include <sodium.h>
#include <stdexcept>

namespace auth {

void ensureSodium() {
    // A static local is initialised once even when threads race here. sodium_init() returns 1 if
    // the library was already set up, which also counts as ready.
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("libsodium could not be initialised");
}

}  // namespace auth
