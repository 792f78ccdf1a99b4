#pragma once

#include <QString>

// The sign-in screen's French message for a failure code of the identity service; a code
// without its own message is named in a general one.
QString signInMessageForCode(const QString& code);
