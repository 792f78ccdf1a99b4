#pragma once

#include "platform/firestore/firestore.h"
#include "platform/functions/call_context.h"

#include <qcoro/qcorotask.h>

namespace server {

// "syncAiPromosNow" {} -> {synced: false, message}. Generating the automatic promotions belongs
// to the online service; the embedded mode only keeps the salon's settings, which the
// application has already stored, and changes nothing.
QCoro::Task<firestore::Map> syncAiPromosNow(firestore::Firestore db, firestore::Map data, functions::CallContext context);

}  // namespace server
