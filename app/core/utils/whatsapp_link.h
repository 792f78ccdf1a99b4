#pragma once

#include <QString>
#include <QUrl>
#include <optional>

// WhatsApp's click-to-chat address, a setting ("app/whatsappChatUrl" in the settings file of the
// cloud options), "https://wa.me/" by default.
QUrl whatsappChatAddress();

// The link that opens a chat with a phone number: the address followed by the number's decimal
// digits alone (spaces, dashes, parentheses and a leading plus dropped). A number without any
// digit gives the address with an empty path.
QUrl whatsappChatUrl(const QString& phone, const QUrl& address = whatsappChatAddress());

// The support team's WhatsApp number, a setting ("app/supportWhatsappNumber"): the digits of an
// international number without a plus; empty when none is set.
QString supportWhatsappNumber();

// The click-to-chat link to the support team with the message typed in: the chat address for
// the support number, and "?text=" with the message encoded as one component. None while no
// support number is set, since the link would reach nobody.
std::optional<QUrl> supportChatUrl(const QString& message, const QString& number = supportWhatsappNumber(),
                                   const QUrl& address = whatsappChatAddress());
