#pragma once

#include <memory>
#include <qcoro/qcorotask.h>

class AuthService;
namespace state {
class Container;
}

// Signs out through service. Nobody waits for it and no view reports its failure: a failure
// only leaves a line on the console.
QCoro::Task<> signOutQuietly(std::shared_ptr<AuthService> service);

// The shell's sign-out: signs out without waiting, and starts the identity state and the user
// record afresh; the gates then show the sign-in screen.
void signOutOwner(state::Container& container);
