/*
 * Turns a PIN into comparable text: equal PINs give equal digests.
 */
#include "app/core/utils/hash_pin.h"

#include <QCryptographicHash>

QString hashPin(const QString& pin) {
    return QString::fromLatin1(QCryptographicHash::hash(pin.toUtf8(), QCryptographicHash::Sha256).toHex());
}
