/*
 * Checks the two steps behind a translated text: finding it by key, with French and then the key
 * itself as fallbacks, and filling its named placeholders.
 */
#include "app/core/services/app_localizations.h"
#include "app/core/services/translate.h"

#include <gtest/gtest.h>

namespace {

class TranslateTest : public ::testing::Test {
protected:
    // The current language is shared by the whole process, so it is cleared for the next test to
    // start without one.
    void TearDown() override { AppLocalizations::setCurrent(nullptr); }
};

TEST_F(TranslateTest, ActiveLanguageThenFrenchThenTheKey) {
    EXPECT_EQ(i18n::tr("common_cancel"), "Annuler");  // no language loaded yet: French
    AppLocalizations::setCurrent(AppLocalizationsDelegate::load(QStringLiteral("en")));
    EXPECT_EQ(i18n::tr("common_cancel"), "Cancel");
    EXPECT_EQ(i18n::tr("no_such_key_anywhere"), "no_such_key_anywhere");
}

TEST(TranslateFillTest, ReplacesNamedPlaceholdersOnce) {
    const struct {
        const char* text;
        i18n::Placeholders values;
        const char* expected;
    } cases[] = {
        {"{n} rendez-vous", {{"n", "3"}}, "3 rendez-vous"},
        {"{a} et {b}, {a}", {{"a", "x"}, {"b", "y"}}, "x et y, x"},
        {"{a}", {{"a", "{b}"}, {"b", "no"}}, "{b}"},  // a value is never filled in turn
        {"{unknown} {a}", {{"a", "1"}}, "{unknown} 1"},
        {"{ouvert", {{"ouvert", "x"}}, "{ouvert"},
        {"sans", {}, "sans"},
    };
    // A name without a value and a brace that is never closed stay in the text as written.
    for (const auto& c : cases) EXPECT_EQ(i18n::fill(QString::fromUtf8(c.text), c.values), QString::fromUtf8(c.expected)) << c.text;
}

}  // namespace
