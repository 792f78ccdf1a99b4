#include "app/ui/services/option_steps.h"
#include "app/ui/services/pack_form.h"
#include "app/ui/services/service_filter.h"

#include "support/value_printer.h"

#include <gtest/gtest.h>

using firestore::Array;
using firestore::Map;
using firestore::Value;

namespace {

QStringList stepIds(const OptionSteps& steps) {
    QStringList ids;
    for (const auto& step : steps.steps()) ids << step.map.at("id").toString();
    return ids;
}

const Map kGallery{{"isGallery", true},
                   {"galleryItems", Array{Map{{"url", "u1"}}, Map{{"url", "u2"}}, Map{{"url", "u3"}}, Map{{"url", "u4"}}}},
                   {"designCount", 4}};
const Map kCustomChoice{{"isCustom", true}, {"label", "Votre idée"}};
const Array kStoredSteps{
    Map{{"id", "step1"}, {"label", "Forme"}, {"mobileKey", 1},
        {"choices", Array{Map{{"id", "c1"}, {"label", "Amande"}, {"priceModifier", 20}, {"durationModifier", 10}},
                          kGallery, kCustomChoice}}},
    Map{{"id", "step2"}, {"label", "Finition"}},  // stored without choices
};

TEST(OptionSteps, BuildsTheStoredStepsBackUnchangedWhenOnlyRead) {
    const OptionSteps steps(kStoredSteps);
    EXPECT_FALSE(steps.isTouched());
    ASSERT_EQ(steps.steps().size(), 2);
    EXPECT_EQ(steps.steps().at(0).choices.at(1).kind, OptionSteps::ChoiceKind::gallery);
    EXPECT_EQ(OptionSteps::galleryCount(kGallery), 4);
    EXPECT_EQ(steps.steps().at(0).choices.at(2).kind, OptionSteps::ChoiceKind::custom);
    Array expected = kStoredSteps;
    Map second = expected[1].toMap();
    second["choices"] = Array{};  // a step without choices is given an empty list
    expected[1] = second;
    EXPECT_EQ(steps.build(), expected);
}

TEST(OptionSteps, AddsMovesAndRemovesStepsAndChoicesWithIdsThatNeverCollide) {
    OptionSteps steps;
    steps.addFirstStep();
    steps.addFirstStep();  // only when there is none
    steps.addStep(1700000000000);
    steps.addStep(1700000000000);  // the same millisecond
    EXPECT_EQ(stepIds(steps), (QStringList{"step1", "step1700000000000", "step1700000000000_2"}));
    steps.addChoice(1, 5);
    steps.addChoice(2, 5);
    EXPECT_EQ(steps.steps().at(1).choices.at(0).map.at("id"), Value("c5"));
    EXPECT_EQ(steps.steps().at(2).choices.at(0).map.at("id"), Value("c5_2")) << "unique in the whole service";

    steps.moveStep(2, -1);
    EXPECT_EQ(stepIds(steps), (QStringList{"step1", "step1700000000000_2", "step1700000000000"}));
    steps.moveStep(0, -1);
    steps.moveStep(2, 1);
    EXPECT_EQ(stepIds(steps), (QStringList{"step1", "step1700000000000_2", "step1700000000000"})) << "no move past an end";
    steps.removeStep(0);
    EXPECT_EQ(stepIds(steps), (QStringList{"step1700000000000_2", "step1700000000000"}));
    EXPECT_TRUE(steps.isTouched());
}

TEST(OptionSteps, EditsPlainChoicesOnlyAndReadsModifiersAsWholeNumbers) {
    OptionSteps steps(kStoredSteps);
    steps.removeChoice(0, 1);  // the gallery stays
    steps.removeChoice(0, 2);  // the custom choice too
    ASSERT_EQ(steps.steps().at(0).choices.size(), 3);
    steps.setStepLabel(0, "Forme des ongles");
    steps.setChoiceLabel(0, 0, "Amande fine");
    const struct {
        const char* typed;
        std::optional<int> stored;
    } cases[] = {{"-10", -10}, {"+5", 5}, {"0", 0}, {"2.5", {}}, {"", {}}, {"dix", {}}};
    for (const auto& c : cases) {
        steps.setPriceText(0, 0, c.typed);
        const std::optional<Array> built = steps.build();
        if (!c.stored) {
            EXPECT_FALSE(built) << c.typed;
            continue;
        }
        ASSERT_TRUE(built) << c.typed;
        const Map step = built->at(0).toMap();
        EXPECT_EQ(step.at("label"), Value("Forme des ongles"));
        EXPECT_EQ(step.at("mobileKey"), Value(1));
        const Map choice = step.at("choices").toArray().at(0).toMap();
        EXPECT_EQ(choice.at("label"), Value("Amande fine"));
        EXPECT_EQ(choice.at("priceModifier"), Value(*c.stored)) << c.typed;
        EXPECT_EQ(choice.at("durationModifier"), Value(10));
        EXPECT_EQ(step.at("choices").toArray().at(1), Value(kGallery));
    }
    steps.removeChoice(0, 0);
    EXPECT_EQ(steps.steps().at(0).choices.size(), 2);
}

const QList<Map> kServices{
    Map{{"name", "Coupe"}, {"category", "Coiffure"}, {"price", 150}},
    Map{{"name", "Manucure"}, {"category", " Ongles "}, {"price", 100.5}},
    Map{{"title", "Brushing"}, {"category", "Coiffure"}, {"price", 120}},
    Map{{"name", "Soin"}, {"category", "Visage"}},
    Map{{"name", "Tresses"}, {"category", "Personnalisé"}, {"visibleTo", Array{"u1"}}},
};

TEST(PackForm, OffersSortedCategoriesAndKeepsSelectionsHiddenByTheFilter) {
    PackForm form(kServices, "MAD", std::nullopt);
    EXPECT_EQ(form.categories(), (QStringList{"Coiffure", "Ongles", "Personnalisé", "Visage"}));
    form.toggle("Manucure");
    form.filter = "Coiffure";
    EXPECT_EQ(form.visibleServices(), (QList<int>{0, 2}));
    EXPECT_EQ(form.serviceLabel(2), "Brushing");
    form.toggle("Brushing");
    EXPECT_EQ(form.selected, (QStringList{"Manucure", "Brushing"}));
    EXPECT_EQ(form.originalPrice(), 220.5);
    form.toggle("Manucure");
    EXPECT_EQ(form.selected, QStringList{"Brushing"});
    EXPECT_EQ(PackForm({kServices.at(0)}, "MAD", std::nullopt).categories().size(), 1) << "no chip row";
}

TEST(PackForm, ShowsAStoredPackExactlyAndAnUntouchedSaveKeepsIt) {
    const Map stored{{"name", "Duo"},
                     {"description", "Coupe et brushing"},
                     {"services", Array{"Coupe", "Brushing", "Coupe", "Disparu"}},
                     {"price", 99.5},
                     {"originalPrice", 270.0},
                     {"mobileKey", "kept"}};
    PackForm form(kServices, "MAD", stored);
    EXPECT_EQ(form.price, "99.5") << "not rounded to 100";
    EXPECT_EQ(form.selected, (QStringList{"Coupe", "Brushing", "Disparu"})) << "a repeated name once";
    EXPECT_EQ(form.originalPrice(), 270.0) << "a name no service bears adds nothing";
    const PackForm::Outcome out = form.save();
    ASSERT_TRUE(out.isReady());
    QStringList keys;
    for (const auto& [key, value] : out.patch.changes()) keys << key;
    EXPECT_EQ(keys, QStringList{"services"}) << "only the repeated name goes";

    Map clean = stored;
    clean["services"] = Array{"Coupe", "Brushing"};
    PackForm untouched(kServices, "EUR", clean);
    EXPECT_EQ(untouched.price, "99.50");
    EXPECT_TRUE(untouched.save().patch.isEmpty());
}

TEST(PackForm, NeedsANameAServiceAndAReadablePrice) {
    const struct {
        const char* name;
        bool withService;
        const char* price;
        const char* refused;
    } cases[] = {
        {"  ", true, "100", "pack_name_required"},    {"Duo", false, "100", "pack_services_required"},
        {"Duo", true, "abc", "pack_price_invalid"},   {"Duo", true, "", "pack_price_invalid"},
        {"Duo", true, "-1", "pack_price_invalid"},    {"Duo", true, "99,90", nullptr},
    };
    for (const auto& c : cases) {
        PackForm form(kServices, "MAD", std::nullopt);
        form.name = c.name;
        form.price = c.price;
        if (c.withService) form.toggle("Coupe");
        const PackForm::Outcome out = form.save();
        EXPECT_EQ(out.isReady(), c.refused == nullptr) << c.name << " " << c.price;
    }
    PackForm form(kServices, "MAD", std::nullopt);
    form.name = " Duo ";
    form.price = "99,90";
    form.description = " Deux soins ";
    form.toggle("Coupe");
    form.toggle("Manucure");
    Map entry;
    form.save().patch.applyTo(entry);
    EXPECT_EQ(entry, (Map{{"name", "Duo"},
                          {"description", "Deux soins"},
                          {"services", Array{"Coupe", "Manucure"}},
                          {"price", 99.9},
                          {"originalPrice", 250.5}}));
}

TEST(ServiceFilter, ShowsGeneralServicesByCategoryAndClientOnlyOnesApart) {
    const QList<Map> services{Map{{"name", "A"}, {"category", "Ongles"}},
                              Map{{"name", "B"}, {"category", "Coiffure"}},
                              Map{{"name", "C"}, {"category", "Ongles"}},
                              Map{{"name", "D"}},
                              Map{{"name", "E"}, {"category", "Personnalisé"}, {"visibleTo", Array{"u1"}}}};
    EXPECT_EQ(ServiceFilter::chipCategories(services), (QStringList{"Ongles", "Coiffure"}));
    EXPECT_TRUE(ServiceFilter::hasClientOnly(services));
    EXPECT_EQ(ServiceFilter{}.visible(services), (QList<int>{0, 1, 2, 3}));
    EXPECT_EQ((ServiceFilter{"Ongles", false}.visible(services)), (QList<int>{0, 2}));
    EXPECT_EQ((ServiceFilter{std::nullopt, true}.visible(services)), QList<int>{4});
    EXPECT_TRUE((ServiceFilter{"Barbe", false}.visible(services)).isEmpty()) << "a category gone shows nothing";
    const QList<Map> onlyCustom{services.at(4)};
    EXPECT_TRUE(ServiceFilter::chipCategories(onlyCustom).isEmpty());
    EXPECT_TRUE(ServiceFilter{}.visible(onlyCustom).isEmpty());
}

}  // namespace
