#pragma once

#include <QString>

// The sign-in screen's message for a failure code of the identity service, in the active
// language; a code without its own message is named in a general one.
QString signInMessageForCode(const QString& code);
