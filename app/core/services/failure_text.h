#pragma once

#include "app/core/services/translate.h"

#include <QString>
#include <exception>

// What the owner reads when an operation failed: one sentence in the interface language, chosen
// by the failure's code (no connection, no answer in time, not allowed, ...). The code and the
// service's own message, which may be English diagnostics or the server's French, are for the
// log only.
namespace failure_text {

// The sentence for a failure. A code without a sentence of its own, or a failure that is not a
// CloudError, reads as the text of otherKey (an unexpected error unless the caller knows better).
QString sentence(const std::exception& error, const char* otherKey = i18n::key("failure_other"));

// Writes the failure to the log as a console line ("⚠️ <service>: <what failed>: <code>: <message>").
void log(const QString& service, const QString& whatFailed, const std::exception& error);

}  // namespace failure_text
