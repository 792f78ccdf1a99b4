/*
 * Checks the models behind the service and pack forms on plain maps, with no widget involved. The
 * option step tests build a model from stored steps, act on it as the owner would, then apply the
 * resulting edit to a stored list, which may differ from the one the model was opened with. The
 * pack tests go from form fields to a save outcome, whose patch is inspected or applied to a map.
 * The filter test compares positions in the service list. The fixtures are constants shared
 * between tests, so a test copies a map before changing it.
 */
#include "app/ui/services/option_steps.h"
#include "app/ui/services/pack_form.h"
#include "app/ui/services/service_filter.h"

#include "support/value_printer.h"

#include <gtest/gtest.h>

#include <functional>

using firestore::Array;
using firestore::Map;
using firestore::Value;

namespace {

// What saving the steps stores over stored.
Array saved(const OptionSteps& steps, const Array& stored) {
    // edit() has no value while a modifier's text cannot be read. The expectation records that
    // without stopping the test, and the empty list returned below avoids reading an empty
    // optional.
    const std::optional<OptionStepsEdit> edit = steps.edit();
    EXPECT_TRUE(edit);
    return edit ? edit->applyTo(stored) : Array{};
}

// The ids come in the order the steps are shown, so one comparison covers order, number and naming
// together.
QStringList stepIds(const OptionSteps& steps) {
    QStringList ids;
    for (const auto& step : steps.steps()) ids << step.map.at("id").toString();
    return ids;
}

// The four items agree with designCount, so the count of 4 expected below holds whichever of the
// two is read. Like the custom choice, a gallery here has no id.
const Map kGallery{{"isGallery", true},
                   {"galleryItems", Array{Map{{"url", "u1"}}, Map{{"url", "u2"}}, Map{{"url", "u3"}}, Map{{"url", "u4"}}}},
                   {"designCount", 4}};
const Map kCustomChoice{{"isCustom", true}, {"label", "Votre idée"}};
// The first step holds one choice of each kind, and tests address them by position: 0 is plain, 1
// the gallery, 2 the custom one. mobileKey is a key the model does not edit, there to show that it
// survives a save.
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
    // The expected list is the stored one with a single difference, so a key lost or added
    // anywhere else fails the comparison.
    Array expected = kStoredSteps;
    Map second = expected[1].toMap();
    second["choices"] = Array{};  // a step without choices is given an empty list
    expected[1] = second;
    EXPECT_EQ(saved(steps, kStoredSteps), expected);
}

TEST(OptionSteps, AddsMovesAndRemovesStepsAndChoicesWithIdsThatNeverCollide) {
    OptionSteps steps;
    steps.addFirstStep();
    steps.addFirstStep();  // only when there is none
    steps.addStep(1700000000000);
    // The id is built from the time given, and step1700000000000 is already taken by the line
    // above, so the second step gets the suffix _2.
    steps.addStep(1700000000000);  // the same millisecond
    EXPECT_EQ(stepIds(steps), (QStringList{"step1", "step1700000000000", "step1700000000000_2"}));
    // The two choices go into different steps with the same number 5. The second still becomes
    // c5_2, so the search for a free id has to look beyond the step that receives the choice.
    steps.addChoice(1, 5);
    steps.addChoice(2, 5);
    EXPECT_EQ(steps.steps().at(1).choices.at(0).map.at("id"), Value("c5"));
    EXPECT_EQ(steps.steps().at(2).choices.at(0).map.at("id"), Value("c5_2")) << "unique in the whole service";

    // The second argument is the direction: the step at 2 changes places with the one at 1 and
    // takes its id along.
    steps.moveStep(2, -1);
    EXPECT_EQ(stepIds(steps), (QStringList{"step1", "step1700000000000_2", "step1700000000000"}));
    // Moving 0 up would lead to -1, and moving 2 down to 3 in a list of three. Both calls leave
    // the order as it was.
    steps.moveStep(0, -1);
    steps.moveStep(2, 1);
    EXPECT_EQ(stepIds(steps), (QStringList{"step1", "step1700000000000_2", "step1700000000000"})) << "no move past an end";
    steps.removeStep(0);
    EXPECT_EQ(stepIds(steps), (QStringList{"step1700000000000_2", "step1700000000000"}));
    EXPECT_TRUE(steps.isTouched());
}

TEST(OptionSteps, EditsPlainChoicesOnlyAndReadsModifiersAsWholeNumbers) {
    OptionSteps steps(kStoredSteps);
    // Both calls must be refused for the size to stay 3. The plain choice at 0 is removed at the
    // end of the test to show that removal does work for that kind.
    steps.removeChoice(0, 1);  // the gallery stays
    steps.removeChoice(0, 2);  // the custom choice too
    ASSERT_EQ(steps.steps().at(0).choices.size(), 3);
    steps.setStepLabel(0, "Forme des ongles");
    steps.setChoiceLabel(0, 0, "Amande fine");
    // An empty stored value means that edit() must refuse the text. A sign is accepted, so \"+5\"
    // gives 5, while a fraction, an empty text and a word are refused rather than rounded or taken
    // as 0.
    const struct {
        const char* typed;
        std::optional<int> stored;
    } cases[] = {{"-10", -10}, {"+5", 5}, {"0", 0}, {"2.5", {}}, {"", {}}, {"dix", {}}};
    for (const auto& c : cases) {
        // One model serves the whole table. The labels were set once before the loop, so a round
        // replaces only the price text and the label checks below must hold again in every
        // accepted round.
        steps.setPriceText(0, 0, c.typed);
        const std::optional<OptionStepsEdit> edit = steps.edit();
        if (!c.stored) {
            EXPECT_FALSE(edit) << c.typed;
            continue;
        }
        ASSERT_TRUE(edit) << c.typed;
        // The duration modifier, the mobile key and the gallery were not touched, so they must
        // come out of the edit as they were stored.
        const Map step = edit->applyTo(kStoredSteps).at(0).toMap();
        EXPECT_EQ(step.at("label"), Value("Forme des ongles"));
        EXPECT_EQ(step.at("mobileKey"), Value(1));
        const Map choice = step.at("choices").toArray().at(0).toMap();
        EXPECT_EQ(choice.at("label"), Value("Amande fine"));
        EXPECT_EQ(choice.at("priceModifier"), Value(*c.stored)) << c.typed;
        EXPECT_EQ(choice.at("durationModifier"), Value(10));
        EXPECT_EQ(step.at("choices").toArray().at(1), Value(kGallery));
    }
    // The price text is still the unreadable \"dix\" from the last row, which does not prevent the
    // choice from being removed.
    steps.removeChoice(0, 0);
    EXPECT_EQ(steps.steps().at(0).choices.size(), 2);
}

Map step(const QString& id, const QString& label, Array choices) {
    return {{"id", id}, {"label", label}, {"choices", std::move(choices)}};
}
// Takes the urls as values and wraps them into items, so a design added meanwhile is written as
// one more url: {\"u1\"} becomes {\"u1\", \"u9\"}.
Map gallery(Array urls) {
    Array items;
    for (const Value& url : urls) items.push_back(Map{{"url", url}});
    return {{"isGallery", true}, {"label", "Designs"}, {"galleryItems", items}};
}
// The zero duration matches what a newly added choice stores, which lets plain(\"c5\", \"\", 0)
// stand for the result of addChoice(1, 5).
Map plain(const QString& id, const QString& label, int price) {
    return {{"id", id}, {"label", label}, {"priceModifier", price}, {"durationModifier", 0}};
}

// Three lists take part in a row: the steps as opened, the owner's changes to them, and the steps
// found at the time of saving. What the owner did not change must come from the last one.
TEST(OptionSteps, ASaveAppliesTheOwnersChangesToTheStepsAsStoredThen) {
    const Map amande = plain("c1", "Amande", 20);
    const Map rouge = plain("c2", "Rouge", 0);
    const Array opened{step("step1", "Forme", {amande, gallery({"u1"})}), step("step2", "Couleur", {rouge})};
    // Its id step9 is not among the opened steps. That is how a step added meanwhile differs from
    // one the owner removed, which is in the opened list but gone from the model.
    const Map byMobile = step("step9", "Motif", {gallery({"u5"})});
    // These variants build on one another: amandeLongue is the choice renamed meanwhile, and
    // amande25 is that renamed choice with the owner's price, the expected result when both sides
    // changed different keys.
    Map amandeLongue = amande;
    amandeLongue["label"] = "Amande longue";
    Map amande25 = amandeLongue;
    amande25["priceModifier"] = 25;
    Map rougeLonger = rouge;
    rougeLonger["durationModifier"] = 15;

    // For example, the owner removes step2 while step9 arrives: the opened list has step1 and
    // step2, the stored one step1, step2 and step9, and the save must leave step1 and step9.
    const struct {
        const char* what;
        std::function<void(OptionSteps&)> owner;
        Array storedThen;  // what the mobile app left meanwhile
        Array expected;
    } cases[] = {
        {"a design added to a gallery stays through a step's rename",
         [](OptionSteps& s) { s.setStepLabel(0, "Forme des ongles"); },
         {step("step1", "Forme", {amande, gallery({"u1", "u9"})}), step("step2", "Couleur", {rouge})},
         {step("step1", "Forme des ongles", {amande, gallery({"u1", "u9"})}), step("step2", "Couleur", {rouge})}},
        {"nothing changed by the owner keeps every change made meanwhile", [](OptionSteps&) {},
         {step("step1", "Forme", {amande, gallery({"u1", "u9"})}), step("step2", "Teinte", {rouge}), byMobile},
         {step("step1", "Forme", {amande, gallery({"u1", "u9"})}), step("step2", "Teinte", {rouge}), byMobile}},
        {"a step added meanwhile stays when the step before it is removed",
         [](OptionSteps& s) { s.removeStep(1); },
         {opened.at(0), opened.at(1), byMobile},
         {opened.at(0), byMobile}},
        {"the owner's order with each step's content as stored then", [](OptionSteps& s) { s.moveStep(1, -1); },
         {step("step1", "Forme", {amande, gallery({"u1", "u9"})}), opened.at(1)},
         {opened.at(1), step("step1", "Forme", {amande, gallery({"u1", "u9"})})}},
        {"the owner's choice and a gallery added meanwhile", [](OptionSteps& s) { s.addChoice(1, 5); },
         {opened.at(0), step("step2", "Couleur", {rouge, gallery({"u7"})})},
         {opened.at(0), step("step2", "Couleur", {rouge, gallery({"u7"}), plain("c5", "", 0)})}},
        {"a modifier the owner changed on a choice renamed meanwhile",
         [](OptionSteps& s) { s.setPriceText(0, 0, "25"); },
         {step("step1", "Forme", {amandeLongue, gallery({"u1"})}), opened.at(1)},
         {step("step1", "Forme", {amande25, gallery({"u1"})}), opened.at(1)}},
        {"a choice the owner removed goes though it changed meanwhile", [](OptionSteps& s) { s.removeChoice(1, 0); },
         {opened.at(0), step("step2", "Couleur", {rougeLonger})},
         {opened.at(0), step("step2", "Couleur", {})}},
        {"a step removed meanwhile stays removed", [](OptionSteps& s) { s.setStepLabel(1, "Teinte"); },
         {opened.at(0)},
         {opened.at(0)}},
    };
    for (const auto& c : cases) {
        // A new model per row keeps one row's changes out of the next. It is built from the opened
        // steps, while the edit is applied to storedThen.
        OptionSteps steps(opened);
        c.owner(steps);
        EXPECT_EQ(saved(steps, c.storedThen), c.expected) << c.what;
    }
}

// The positions are used in the tests below. The entries cover a category with spaces around it, a
// service with a title instead of a name, one without a price and one visible to a single client.
const QList<Map> kServices{
    Map{{"name", "Coupe"}, {"category", "Coiffure"}, {"price", 150}},
    Map{{"name", "Manucure"}, {"category", " Ongles "}, {"price", 100.5}},
    Map{{"title", "Brushing"}, {"category", "Coiffure"}, {"price", 120}},
    Map{{"name", "Soin"}, {"category", "Visage"}},
    Map{{"name", "Tresses"}, {"category", "Personnalisé"}, {"visibleTo", Array{"u1"}}},
};

TEST(PackForm, OffersSortedCategoriesAndKeepsSelectionsHiddenByTheFilter) {
    PackForm form(kServices, "MAD", std::nullopt);
    // \" Ongles \" is trimmed, and Coiffure appears once though two services carry it.
    EXPECT_EQ(form.categories(), (QStringList{"Coiffure", "Ongles", "Personnalisé", "Visage"}));
    form.toggle("Manucure");
    form.filter = "Coiffure";
    // The numbers are positions in the full list, so the second Coiffure service is 2 and not 1.
    EXPECT_EQ(form.visibleServices(), (QList<int>{0, 2}));
    EXPECT_EQ(form.serviceLabel(2), "Brushing");
    form.toggle("Brushing");
    EXPECT_EQ(form.selected, (QStringList{"Manucure", "Brushing"}));
    // 100.5 for Manucure plus 120 for Brushing. Manucure counts although the filter hides it.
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
    // Coupe is listed twice and Disparu matches no service, so the original price is 150 + 120 =
    // 270, with Coupe counted once.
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
    // In euros the price is shown as 99.50 while 99.5 is stored. The patch must still be empty, so
    // the difference in text alone may not count as a change.
    PackForm untouched(kServices, "EUR", clean);
    EXPECT_EQ(untouched.price, "99.50");
    EXPECT_TRUE(untouched.save().patch.isEmpty());
}

TEST(PackForm, NeedsANameAServiceAndAReadablePrice) {
    // A row breaks one rule and fills the other fields correctly, so the refusal can have only one
    // cause. A null refused marks the row that must be accepted, with a decimal comma in its
    // price.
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
    // Applied to an empty map, the patch shows every key a new pack writes. Name and description
    // are trimmed, 99,90 is stored as 99.9, and the original price is 150 + 100.5.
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
    // The chips follow the first appearance of a category in the list, unlike the sorted
    // categories of the pack form. The client-only category gets no chip here.
    EXPECT_EQ(ServiceFilter::chipCategories(services), (QStringList{"Ongles", "Coiffure"}));
    EXPECT_TRUE(ServiceFilter::hasClientOnly(services));
    // D has no category and still appears in the unfiltered list. Only E, which is visible to one
    // client, is left out.
    EXPECT_EQ(ServiceFilter{}.visible(services), (QList<int>{0, 1, 2, 3}));
    EXPECT_EQ((ServiceFilter{"Ongles", false}.visible(services)), (QList<int>{0, 2}));
    EXPECT_EQ((ServiceFilter{std::nullopt, true}.visible(services)), QList<int>{4});
    EXPECT_TRUE((ServiceFilter{"Barbe", false}.visible(services)).isEmpty()) << "a category gone shows nothing";
    // With nothing but client-only services, there is neither a category to choose nor a general
    // service to show.
    const QList<Map> onlyCustom{services.at(4)};
    EXPECT_TRUE(ServiceFilter::chipCategories(onlyCustom).isEmpty());
    EXPECT_TRUE(ServiceFilter{}.visible(onlyCustom).isEmpty());
}

}  // namespace
