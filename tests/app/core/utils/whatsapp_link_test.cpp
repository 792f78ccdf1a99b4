/*
 * Checks how chat links are built: the digits of a phone number go behind a base address, and the
 * support link adds a message as its query. Two tests pass the address in. The other two point
 * CORVANE_SETTINGS at an ini file in a temporary directory, read the defaults before that file
 * exists, then write a value and read again.
 */
#include "app/core/utils/whatsapp_link.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(WhatsappLink, KeepsOnlyTheDigitsOfTheNumber) {
    const QUrl address("https://wa.me/");
    const std::pair<const char*, const char*> cases[] = {
        {"+212 600-12-34-56", "https://wa.me/212600123456"},
        {"(06) 00 12 34 56", "https://wa.me/0600123456"},
        {"0600123456", "https://wa.me/0600123456"},
        {"no digits", "https://wa.me/"},
        {"", "https://wa.me/"},
        {"+212 ٦٠٠", "https://wa.me/212"},  // only ASCII decimal digits are dialled
    };
    for (const auto& [phone, url] : cases) EXPECT_EQ(whatsappChatUrl(phone, address), QUrl(url)) << phone;
    // An address without a final slash gets one before the digits: /send and 336 give /send/336.
    EXPECT_EQ(whatsappChatUrl("+33 6", QUrl("https://chat.example/send")), QUrl("https://chat.example/send/336"));
}

TEST(WhatsappLink, TheAddressIsASetting) {
    QTemporaryDir dir;
    const QString file = dir.filePath("corvane-desktop.ini");
    qputenv("CORVANE_SETTINGS", file.toUtf8());
    EXPECT_EQ(whatsappChatAddress(), QUrl("https://wa.me/"));
    {
        // The inner scope matters: QSettings writes its pending changes when destroyed, so the
        // value is in the file before the next read.
        QSettings settings(file, QSettings::IniFormat);
        settings.setValue("app/whatsappChatUrl", " https://chat.example/ ");
    }
    // The blanks around the stored address are dropped, and the new value must show although the
    // default was read earlier in the same process.
    EXPECT_EQ(whatsappChatUrl("+212 600"), QUrl("https://chat.example/212600"));
    qunsetenv("CORVANE_SETTINGS");
}

TEST(WhatsappLink, TheSupportLinkCarriesTheMessageAsOneComponent) {
    const QUrl address("https://wa.me/");
    const std::optional<QUrl> link = supportChatUrl("Bonjour, l'aide & co ? 100%", "212600000001", address);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->toString(QUrl::FullyEncoded),
              "https://wa.me/212600000001?text=Bonjour%2C%20l%27aide%20%26%20co%20%3F%20100%25");
    EXPECT_EQ(supportChatUrl("x", "", address), std::nullopt) << "no number, no link";
    // A lone "+" holds no digit, so it counts as no number.
    EXPECT_EQ(supportChatUrl("x", "+", address), std::nullopt);
}

TEST(WhatsappLink, TheSupportNumberIsASetting) {
    QTemporaryDir dir;
    const QString file = dir.filePath("corvane-desktop.ini");
    qputenv("CORVANE_SETTINGS", file.toUtf8());
    EXPECT_EQ(supportWhatsappNumber(), "");
    EXPECT_EQ(supportChatUrl("x"), std::nullopt);
    {
        QSettings settings(file, QSettings::IniFormat);
        settings.setValue("app/supportWhatsappNumber", " 212611223344 ");
    }
    EXPECT_EQ(supportWhatsappNumber(), "212611223344");
    EXPECT_EQ(supportChatUrl("Salut"), QUrl("https://wa.me/212611223344?text=Salut"));
    qunsetenv("CORVANE_SETTINGS");
}

}  // namespace
