#pragma once

#include <QString>

// The payment provider's codes as the status card shows them, in the interface language.
namespace ConnectTexts {

// Why the account is held back: the text of "stripe_connect.disabled_reason." followed by the
// code with its dots made underscores; "Stripe : " and the code as stored when no text has it.
QString disabledReason(const QString& code);

// One requirement still due: the text of "stripe_connect.requirement." followed by the code
// with its dots made underscores; the code as stored when no text has it.
QString requirement(const QString& code);

}  // namespace ConnectTexts
