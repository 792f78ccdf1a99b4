#pragma once

#include <QString>

// The digest stored as a manager's pinHash: SHA-256 of the PIN's UTF-8 bytes exactly as typed,
// as 64 lowercase hexadecimal characters. The mobile app compares this exact form. Neither the
// PIN nor the digest may ever be logged.
QString hashPin(const QString& pin);
