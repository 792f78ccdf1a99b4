#pragma once

#include "platform/firestore/firestore.h"
#include "platform/functions/call_context.h"

#include <QString>
#include <qcoro/qcorotask.h>

namespace server {

// Checks shared by the handlers. Failures are async::CloudError with callable-function codes and
// French messages, since the application shows a function's message to the owner as it stands.

// The signed-in caller's uid; "unauthenticated" without one.
QString requireUid(const functions::CallContext& context);

// A text argument of the call data; "invalid-argument" when absent or not a text.
QString textArgument(const firestore::Map& data, const QString& key);

// The salon owned by uid; "not-found" when the account has none.
QCoro::Task<firestore::DocumentSnapshot> ownedSalon(firestore::Firestore db, QString uid);

// Fails with "permission-denied" unless salonId names a salon whose owner is uid. The id is
// checked before it becomes part of a document path, so it cannot address another document.
QCoro::Task<> requireSalonOwner(firestore::Firestore db, QString uid, QString salonId);

}  // namespace server
