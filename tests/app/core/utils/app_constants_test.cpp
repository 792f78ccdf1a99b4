/*
 * Pins the category names offered for each salon type, in their exact order. The two lists below
 * are the expected values, and the mixed list is derived from them. Any type that is not
 * recognised gets the women's list.
 */
#include "app/core/utils/app_constants.h"

#include <gtest/gtest.h>

namespace {

const QStringList kWomen{"Coiffure", "Cils & Sourcils", "Ongles", "Épilation", "Visage",
                         "Massage", "Maquillage", "Coloration", "Soin capillaire", "Autre"};
const QStringList kMen{"Coiffure", "Barbe", "Hammam & Spa", "Soin visage", "Manucure",
                       "Épilation", "Massage", "Soin corps", "Tatouage", "Autre"};

TEST(AppConstants, SalonTypePicksTheList) {
    EXPECT_EQ(AppConstants::categoryNamesFor(QStringLiteral("femme")), kWomen);
    EXPECT_EQ(AppConstants::categoryNamesFor(QStringLiteral("homme")), kMen);
    // Exact and case-sensitive: anything else is the women's list.
    EXPECT_EQ(AppConstants::categoryNamesFor(QStringLiteral("Homme")), kWomen);
    EXPECT_EQ(AppConstants::categoryNamesFor(QString()), kWomen);
    // The type is not trimmed, so a leading space makes it unknown.
    EXPECT_EQ(AppConstants::categoryNamesFor(QStringLiteral(" mixte")), kWomen);
}

TEST(AppConstants, MixedIsWomenThenTheMensEntriesItLacks) {
    // Coiffure, Épilation, Massage and Autre are in both lists and appear once, at their place in
    // the women's list. That leaves six of the men's ten to append: 10 + 6 = 16.
    const QStringList expected = kWomen + QStringList{"Barbe", "Hammam & Spa", "Soin visage", "Manucure",
                                                      "Soin corps", "Tatouage"};
    EXPECT_EQ(AppConstants::categoryNamesFor(QStringLiteral("mixte")), expected);
    EXPECT_EQ(AppConstants::categoriesFor(QStringLiteral("mixte")).size(), 16);
}

TEST(AppConstants, EveryEntryHasAnIconAndNoListHoldsPersonalise) {
    for (const char* type : {"femme", "homme", "mixte"}) {
        for (const auto& c : AppConstants::categoriesFor(QString::fromLatin1(type))) {
            EXPECT_FALSE(c.icon.isEmpty()) << c.name.toStdString();
            EXPECT_NE(c.name, QString::fromUtf8("Personnalisé"));
        }
    }
}

}  // namespace
