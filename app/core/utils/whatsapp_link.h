#pragma once

#include <QString>
#include <QUrl>

// WhatsApp's click-to-chat address, a setting ("app/whatsappChatUrl" in the settings file of the
// cloud options), "https://wa.me/" by default.
QUrl whatsappChatAddress();

// The link that opens a chat with a phone number: the address followed by the number's decimal
// digits alone (spaces, dashes, parentheses and a leading plus dropped). A number without any
// digit gives the address with an empty path.
QUrl whatsappChatUrl(const QString& phone, const QUrl& address = whatsappChatAddress());
