/*
 * Checks that the fonts and translations built into the program can be used at run time. The font
 * tests register the bundled faces themselves and then ask Qt which face it would really use. The
 * resource test compares each translation with its source file byte for byte.
 */
#include "app/ui/theme/bundled_fonts.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {

TEST(BundledFonts, EveryFamilyLoadsWithTheWeightsInUse) {
    const QStringList families = fonts::registerBundled();
    for (const QString& family : {fonts::textFamily, fonts::headingFamily, fonts::clientsFamily, fonts::brandsFamily})
        EXPECT_TRUE(families.contains(family)) << family.toStdString();
    EXPECT_EQ(fonts::registerBundled(), families) << "a second registration changes nothing";

    // The brands family is checked for loading only, not for weights.
    for (const QString& family : {fonts::textFamily, fonts::headingFamily, fonts::clientsFamily}) {
        SCOPED_TRACE(family.toStdString());
        for (int weight : {QFont::Normal, QFont::Medium, QFont::DemiBold, QFont::Bold}) {
            QFont font(family);
            font.setWeight(static_cast<QFont::Weight>(weight));
            // QFont merely repeats what was asked for; QFontInfo tells which face was matched, so
            // a missing family or weight shows up as a substitute.
            const QFontInfo shown(font);
            EXPECT_EQ(shown.family(), family) << "weight " << weight;
            EXPECT_EQ(shown.weight(), weight);
        }
    }
    QFont italic(fonts::textFamily);
    italic.setItalic(true);
    EXPECT_TRUE(QFontDatabase::italic(fonts::textFamily, QFontDatabase::styleString(italic)));
}

TEST(BundledFonts, BrandsFontHoldsTheWhatsappGlyph) {
    fonts::registerBundled();
    const QFontMetrics metrics{QFont(fonts::brandsFamily)};
    // Converting to UCS-4 joins a surrogate pair into one code point, and value(0) yields 0
    // instead of reading past the end if the string is empty.
    EXPECT_TRUE(metrics.inFontUcs4(fonts::whatsappGlyph.toUcs4().value(0)));
}

// Every translation file of the source tree is part of the resources, so a file added without
// a rebuild of the resource list would be caught here.
TEST(BundledResources, HoldEveryTranslationFile) {
    const QStringList files = QDir(QStringLiteral(CORVANE_ASSETS_DIR "/lang")).entryList({QStringLiteral("*.json")});
    for (const QString& name : files) {
        QFile bundled(QStringLiteral(":/lang/") + name);
        QFile source(QStringLiteral(CORVANE_ASSETS_DIR "/lang/") + name);
        ASSERT_TRUE(bundled.open(QIODevice::ReadOnly)) << name.toStdString();
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        EXPECT_EQ(bundled.readAll(), source.readAll()) << name.toStdString();
    }
}

}  // namespace
