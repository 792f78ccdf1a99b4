/*
 * Builds chat links by appending a number's digits to a base address; the address and the support
 * number come from the settings file at each call that leaves them out.
 */
#include "app/core/utils/whatsapp_link.h"

#include "platform/cloudapp/cloud_options.h"
#include "platform/cloudapp/settings_keys.h"

#include <QSettings>

namespace {
const QString kDefaultAddress = QStringLiteral("https://wa.me/");
}  // namespace

QUrl whatsappChatAddress() {
    QSettings settings(cloudapp::CloudOptions::settingsFilePath(), QSettings::IniFormat);
    return QUrl(settings.value(QLatin1String(cloudapp::settings::kWhatsappChatUrl), kDefaultAddress).toString().trimmed());
}

QUrl whatsappChatUrl(const QString& phone, const QUrl& address) {
    QString digits;
    for (const QChar c : phone)
        if (c >= u'0' && c <= u'9') digits += c;
    // The slash goes in even without digits: supportChatUrl takes a path that ends in one to mean
    // that no digit was found.
    QString path = address.path();
    if (!path.endsWith(u'/')) path += u'/';
    QUrl url = address;
    url.setPath(path + digits);
    return url;
}

QString supportWhatsappNumber() {
    QSettings settings(cloudapp::CloudOptions::settingsFilePath(), QSettings::IniFormat);
    return settings.value(QLatin1String(cloudapp::settings::kSupportWhatsappNumber)).toString().trimmed();
}

std::optional<QUrl> supportChatUrl(const QString& message, const QString& number, const QUrl& address) {
    QUrl url = whatsappChatUrl(number, address);
    if (url.path().endsWith(u'/')) return std::nullopt;  // no digit to dial
    // Encoded first, so that "a&b" travels as "a%26b" and the ampersand does not end the text
    // parameter.
    url.setQuery(QStringLiteral("text=") + QString::fromLatin1(QUrl::toPercentEncoding(message)), QUrl::StrictMode);
    return url;
}
