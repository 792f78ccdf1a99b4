/*
 * Checks the bundled translations, the loader that serves them and the choice of a language from
 * the device's locales. The key comparison reads the JSON resources directly, with French as the
 * reference, so a gap in a file shows whatever the loader does with it. The other cases go through
 * the delegate and the locale detection.
 */
#include "app/core/services/app_localizations.h"
#include "app/core/services/supported_languages.h"

#include <QFile>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>

namespace {

class AppLocalizationsTest : public ::testing::Test {
protected:
    // The current localization is static state, so it is cleared to keep one case from affecting
    // the next.
    void TearDown() override { AppLocalizations::setCurrent(nullptr); }
};

// Besides collecting the keys, this requires a non-empty string for each of them, so a key left
// untranslated as an empty text fails here.
std::set<std::string> keysOf(const QString& code) {
    QFile f(QStringLiteral(":/lang/%1.json").arg(code));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << code.toStdString();
    const auto json = nlohmann::json::parse(f.readAll().toStdString());
    std::set<std::string> keys;
    for (const auto& [key, value] : json.items()) {
        EXPECT_TRUE(value.is_string()) << code.toStdString() << " " << key;
        EXPECT_FALSE(value.get<std::string>().empty()) << code.toStdString() << " " << key;
        keys.insert(key);
    }
    return keys;
}

TEST_F(AppLocalizationsTest, EveryLanguageTranslatesTheFrenchKeys) {
    const auto french = keysOf(QStringLiteral("fr"));
    // Without this, four empty files would agree with each other and pass.
    EXPECT_FALSE(french.empty());
    for (const QString& code : {QStringLiteral("en"), QStringLiteral("ar"), QStringLiteral("es")})
        EXPECT_EQ(keysOf(code), french) << code.toStdString();
}

TEST_F(AppLocalizationsTest, LoadsTheLanguageFile) {
    auto fr = AppLocalizationsDelegate::load(QStringLiteral("fr"));
    EXPECT_EQ(fr->tr(QStringLiteral("common_save")), QStringLiteral("Enregistrer"));
    auto en = AppLocalizationsDelegate::load(QStringLiteral("en"));
    EXPECT_EQ(en->languageCode(), QStringLiteral("en"));
    EXPECT_EQ(en->tr(QStringLiteral("common_save")), QStringLiteral("Save"));
    // An unknown key gives no value, neither the key itself nor an empty text.
    EXPECT_EQ(en->tr(QStringLiteral("no_such_key")), std::nullopt);
}

TEST_F(AppLocalizationsTest, OnlyTheFourLanguagesAreLoaded) {
    for (const QString& code : {QStringLiteral("fr"), QStringLiteral("en"), QStringLiteral("ar"),
                               QStringLiteral("es")})
        EXPECT_TRUE(AppLocalizationsDelegate::isSupported(code));
    // Codes match exactly: upper case, a region suffix or a path is refused, and loading one
    // throws.
    for (const QString& code : {QStringLiteral("de"), QStringLiteral("FR"), QStringLiteral(""),
                               QStringLiteral("../fr"), QStringLiteral("fr-FR")}) {
        EXPECT_FALSE(AppLocalizationsDelegate::isSupported(code)) << code.toStdString();
        EXPECT_THROW(AppLocalizationsDelegate::load(code), std::runtime_error) << code.toStdString();
    }
}

// The first preferred locale decides alone: German before French gives English, although French is
// supported. The region is dropped after either a hyphen or an underscore, and an empty list gives
// English.
TEST(SupportedLanguagesTest, DetectsFromThePreferredLocale) {
    const struct {
        QStringList preferred;
        const char* language;
    } cases[] = {
        {{QStringLiteral("de-DE"), QStringLiteral("fr-FR")}, "en"},
        {{QStringLiteral("ja-JP")}, "en"},
        {{QStringLiteral("pt-BR")}, "en"},
        {{QStringLiteral("ar-MA")}, "ar"},
        {{QStringLiteral("fr-CA")}, "fr"},
        {{QStringLiteral("fr_BE")}, "fr"},
        {{QStringLiteral("fr")}, "fr"},
        {{QStringLiteral("es-419")}, "es"},
        {{QStringLiteral("en-GB")}, "en"},
        {{}, "en"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(supported_languages::fromPreferredLocales(c.preferred), QLatin1String(c.language))
            << c.preferred.join(',').toStdString();
}

}  // namespace
