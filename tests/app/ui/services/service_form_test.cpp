/*
 * Checks the service form as a plain model: it is built from a salon, its team and an optional
 * stored entry, its fields are set as typed text, and save() answers with an outcome. That outcome
 * is ready, invalid with a message, or ignored. A ready one carries a patch of the changed keys
 * and, when option steps were edited, a separate steps edit, and both have to be applied to get
 * the stored entry. The recurring rule is that a save writes only what the owner changed and
 * leaves other keys alone.
 */
#include "app/ui/services/service_form.h"

#include "app/core/models/service_entry.h"

#include "support/value_printer.h"

#include <gtest/gtest.h>

using firestore::Array;
using firestore::Map;
using firestore::Value;
using Kind = ServiceForm::Outcome::Kind;

namespace {

// The currency decides how a stored price is written in its field: 12.5 shows as 12.5 with MAD and
// as 12.50 with EUR.
SalonModel salon(const QString& currency = "MAD", const QString& type = "femme") {
    SalonModel::Fields f;
    f.id = "s1";
    f.currency = currency;
    f.salonType = type;
    return SalonModel(f);
}

// The id is the name in lower case, so it differs from the name. Selections in these tests hold
// names, and an id stored by mistake would show.
TeamMemberModel member(const QString& name, bool active = true) {
    TeamMemberModel::Fields f;
    f.id = name.toLower();
    f.name = name;
    f.isActive = active;
    return TeamMemberModel(f);
}

// What saving the form stores: the stored entry with the outcome's patch applied.
Map saved(const ServiceForm& form) {
    // save() only describes the change and stores nothing itself, so this helper plays the part of
    // the store. A new service has no stored entry and starts from an empty map.
    const ServiceForm::Outcome out = form.save();
    EXPECT_EQ(out.kind, Kind::ready) << out.message.toStdString();
    Map entry = form.stored().value_or(Map{});
    out.patch.applyTo(entry);
    if (out.steps) out.steps->applyToService(entry);
    return entry;
}

// The values are chosen to be easy to damage: a price and a percentage with a fraction, a member
// who is not in the team given to the form, and a key the form does not know.
const Map kStored{{"name", "Pose gel"},
                  {"price", 12.5},
                  {"duration", 45},
                  {"category", "Ongles"},
                  {"assignedMembers", Array{"Sara", "Ancienne"}},
                  {"memberPriority", Array{"Sara"}},
                  {"paymentMode", "percentage"},
                  {"paymentValue", 12.5},
                  {"description", "Gel UV"},
                  {"imageUrl", "https://img.example/gel.jpg"},
                  {"keyOfTheMobileApp", Map{{"x", 1}}},
                  {"isComplex", true},
                  {"options", Array{Map{{"id", "step1"},
                                        {"label", "Forme"},
                                        {"choices", Array{Map{{"id", "c1"},
                                                              {"label", "Amande"},
                                                              {"priceModifier", 20},
                                                              {"durationModifier", 10}}}}}}}};

TEST(ServiceForm, ShowsTheStoredEntryExactly) {
    const ServiceForm form(salon(), {member("Sara")}, kStored);
    EXPECT_EQ(form.name, "Pose gel");
    EXPECT_EQ(form.price, "12.5") << "not rounded to the dirham";
    EXPECT_EQ(form.duration, "45");
    EXPECT_EQ(form.category, "Ongles");
    EXPECT_EQ(form.percentage, "12.5") << "not rounded to 13";
    EXPECT_EQ(form.paymentMode, "percentage");
    EXPECT_EQ(form.selectedMembers, (QStringList{"Sara", "Ancienne"}));
    EXPECT_TRUE(form.optionsOn);
    EXPECT_EQ(form.steps.steps().size(), 1);

    // The decimals depend on both currency and value: EUR pads to two, MAD keeps the fraction as
    // short as it is, and a whole amount has none.
    EXPECT_EQ(ServiceForm(salon("EUR"), {}, Map{{"name", "x"}, {"price", 12.5}}).price, "12.50");
    EXPECT_EQ(ServiceForm(salon(), {}, Map{{"name", "x"}, {"price", 99.5}}).price, "99.5");
    EXPECT_EQ(ServiceForm(salon(), {}, Map{{"name", "x"}, {"price", 100}}).price, "100");
}

TEST(ServiceForm, SavingAnUntouchedFormChangesNothing) {
    // The entries cover what a form might tidy up unasked: missing keys, spaces around a name, a
    // payment mode without its value, and options stored with the switch off.
    const QList<Map> entries{
        kStored,
        Map{{"title", "Ancien soin"}},  // an old entry: no name, price, duration or category
        Map{{"name", "Tresses"}, {"category", "Personnalisé"}, {"visibleTo", Array{"u1"}}, {"price", 99.5}},
        Map{{"name", "  Coupe "}, {"paymentMode", "fixed_above"}, {"price", 100}, {"category", "Coiffure"}},
        Map{{"name", "Soin"}, {"paymentMode", "percentage"}, {"category", "Visage"}},  // no deposit stored
        Map{{"name", "Gel"}, {"category", "Ongles"}, {"isComplex", false}, {"options", Array{Map{{"id", "x"}}}}},
    };
    for (const Map& entry : entries) {
        const ServiceForm form(salon(), {member("Sara")}, entry);
        const ServiceForm::Outcome out = form.save();
        ASSERT_EQ(out.kind, Kind::ready) << out.message.toStdString();
        Map after = entry;
        bool changed = out.patch.applyTo(after);
        // The steps are applied on the left of the ||, so they are applied even when the patch has
        // already changed something. The other way round, the short circuit would skip them.
        if (out.steps) changed = out.steps->applyToService(after) || changed;
        if (ServiceEntry(entry).category().isEmpty()) {
            // An entry without category gets the one shown, the first: the salon save needs one.
            EXPECT_TRUE(changed);
            // The old entry also lacks a name, price and duration. A size of one proves that the
            // defaults shown for them are not written.
            ASSERT_EQ(out.patch.changes().size(), 1u);
            EXPECT_EQ(after.at("category"), Value("Coiffure"));
        } else {
            EXPECT_FALSE(changed) << ServiceEntry(entry).name().toStdString();
        }
    }
}

TEST(ServiceForm, KeepsAClientOnlyServicesCategoryAsAnExtraChoice) {
    const Map custom{{"name", "Tresses"}, {"category", "Personnalisé"}, {"visibleTo", Array{"u1"}}};
    ServiceForm form(salon(), {}, custom);
    // The service's own category is added after the regular ones, so the first choice stays
    // Coiffure and the stored one remains selectable.
    EXPECT_EQ(form.categories().last(), "Personnalisé");
    EXPECT_EQ(form.categories().first(), "Coiffure");
    EXPECT_EQ(form.category, "Personnalisé");
    form.price = "80";
    EXPECT_EQ(saved(form), (Map{{"name", "Tresses"}, {"category", "Personnalisé"}, {"visibleTo", Array{"u1"}},
                                {"price", 80.0}}));
}

TEST(ServiceForm, AnEditChangesOnlyWhatWasTypedAndKeepsEveryOtherKey) {
    // The stored selection is Sara and Ancienne, and only Sara and Nora belong to the team passed
    // here.
    ServiceForm form(salon(), {member("Sara"), member("Nora")}, kStored);
    form.price = "12,75";
    form.duration = "60";
    form.toggleMember("Nora");
    const ServiceForm::Outcome out = form.save();
    ASSERT_EQ(out.kind, Kind::ready);
    QStringList keys;
    // The keys are compared in the order changes() yields them, so the expected list has to follow
    // that order.
    for (const auto& [key, value] : out.patch.changes()) keys << key;
    EXPECT_EQ(keys, (QStringList{"assignedMembers", "duration", "price"}));
    Map expected = kStored;
    expected["price"] = 12.75;
    expected["duration"] = 60;
    // A former member's name goes once the owner changes the selection.
    expected["assignedMembers"] = Array{"Sara", "Nora"};
    EXPECT_EQ(saved(form), expected);
}

TEST(ServiceForm, RefusesValuesThatCannotBeStored) {
    // Zero is a valid price, but a duration must be a whole number above 0 and a percentage above
    // 0 and at most 100. \"nan\" has its own row because number parsers commonly accept it and
    // range comparisons with it do not behave as with ordinary numbers.
    const struct {
        const char* price;
        const char* duration;
        const char* percentage;
        const char* refused;  // the message key, or none
    } cases[] = {
        {"12,50", "30", "20", nullptr},
        {"0", "30", "20", nullptr},
        {"abc", "30", "20", "salon_service_price_invalid"},
        {"", "30", "20", "salon_service_price_invalid"},
        {"-5", "30", "20", "salon_service_price_invalid"},
        {"nan", "30", "20", "salon_service_price_invalid"},
        {"10", "0", "20", "salon_service_duration_invalid"},
        {"10", "-15", "20", "salon_service_duration_invalid"},
        {"10", "45.5", "20", "salon_service_duration_invalid"},
        {"10", "", "20", "salon_service_duration_invalid"},
        {"10", "30", "0", "salon_service_percentage_invalid"},
        {"10", "30", "100.5", "salon_service_percentage_invalid"},
        {"10", "30", "abc", "salon_service_percentage_invalid"},
        {"10", "30", "100", nullptr},
        {"10", "30", "12,5", nullptr},
    };
    for (const auto& c : cases) {
        ServiceForm form(salon(), {}, std::nullopt);
        form.name = "Manucure";
        form.price = c.price;
        form.duration = c.duration;
        // The percentage is checked here because the mode asks for one. Each refused row has a
        // single bad field, so the cause of the refusal is clear.
        form.paymentMode = "percentage";
        form.percentage = c.percentage;
        const ServiceForm::Outcome out = form.save();
        if (c.refused) {
            EXPECT_EQ(out.kind, Kind::invalid) << c.price << " " << c.duration << " " << c.percentage;
            EXPECT_FALSE(out.message.isEmpty());
        } else {
            EXPECT_EQ(out.kind, Kind::ready) << c.price << " " << c.duration << " " << c.percentage;
        }
    }
}

TEST(ServiceForm, ANameOfSpacesDoesNothing) {
    ServiceForm form(salon(), {}, std::nullopt);
    form.name = "   ";
    form.price = "10";
    // Ignored differs from invalid: the price is fine and the name is blank, and the caller gets
    // no error to show.
    EXPECT_EQ(form.save().kind, Kind::ignored);
}

TEST(ServiceForm, ANewServiceStoresEveryKeyItEdits) {
    ServiceForm form(salon("MAD", "homme"), {member("Sara"), member("Nora", false)}, std::nullopt);
    EXPECT_EQ(form.duration, "30");
    EXPECT_EQ(form.category, "Coiffure");
    EXPECT_EQ(form.paymentMode, "none");
    form.name = " Barbe royale ";
    form.price = "80,5";
    form.category = "Barbe";
    form.toggleMember("Sara");
    // No member has this name, so toggling it must not add it to the stored selection.
    form.toggleMember("Inconnue");
    // The name is trimmed, 80,5 becomes 80.5, and the untouched defaults for duration and payment
    // mode are stored too, since a new entry has nothing to fall back on.
    EXPECT_EQ(saved(form), (Map{{"name", "Barbe royale"},
                                {"price", 80.5},
                                {"duration", 30},
                                {"category", "Barbe"},
                                {"assignedMembers", Array{"Sara"}},
                                {"paymentMode", "none"}}));
}

TEST(ServiceForm, PaymentModeChangesTakeTheDepositWithThem) {
    ServiceForm full(salon(), {}, kStored);
    full.paymentMode = "full";
    const Map stored = saved(full);
    EXPECT_EQ(stored.at("paymentMode"), Value("full"));
    // The key is removed, not set to 0, so no deposit of the earlier mode stays behind in the
    // entry.
    EXPECT_FALSE(stored.contains("paymentValue"));

    // This entry has no payment mode and no value, so choosing a percentage leaves a required
    // field empty until it is typed.
    ServiceForm deposit(salon(), {}, Map{{"name", "Soin"}, {"category", "Visage"}});
    deposit.paymentMode = "percentage";
    EXPECT_EQ(deposit.save().kind, Kind::invalid) << "a deposit needs its percentage";
    deposit.percentage = "30";
    EXPECT_EQ(saved(deposit).at("paymentValue"), Value(30.0));
}

TEST(ServiceForm, OptionsSwitchedOnStartWithOneStepAndSwitchedOffAreNotStored) {
    ServiceForm form(salon(), {}, Map{{"name", "Soin"}, {"category", "Visage"}});
    form.setOptionsOn(true);
    ASSERT_EQ(form.steps.steps().size(), 1);
    Map stored = saved(form);
    EXPECT_EQ(stored.at("isComplex"), Value(true));
    // The added step is stored even with an empty label, and its choices are written as an empty
    // list.
    EXPECT_EQ(stored.at("options"), Value(Array{Map{{"id", "step1"}, {"label", ""}, {"choices", Array{}}}}));

    ServiceForm off(salon(), {}, kStored);
    // Switching off removes both keys on save but keeps the steps in the form, which is why
    // switching on again below finds the single stored step rather than a new one.
    off.setOptionsOn(false);
    stored = saved(off);
    EXPECT_FALSE(stored.contains("isComplex"));
    EXPECT_FALSE(stored.contains("options"));
    EXPECT_FALSE(off.save().steps) << "switching off edits no step: their gallery images stay";
    off.setOptionsOn(true);
    EXPECT_EQ(off.steps.steps().size(), 1) << "switching on again shows the same steps";

    ServiceForm emptied(salon(), {}, kStored);
    emptied.steps.removeStep(0);
    // Here the switch stays on and the list is empty. Unlike switching off, this is a real edit of
    // the steps, so the outcome carries one.
    stored = saved(emptied);
    EXPECT_FALSE(stored.contains("options")) << "no step left: no options, even with the switch on";
    EXPECT_TRUE(emptied.save().steps) << "the removed step's images go with it";
}

TEST(ServiceForm, AnUnreadableModifierKeepsTheDialogOpen) {
    ServiceForm form(salon(), {}, kStored);
    form.steps.setPriceText(0, 0, "2.5");
    EXPECT_EQ(form.save().kind, Kind::invalid);
    // The refusal lasts only as long as the unreadable text. The same form becomes ready once a
    // whole number replaces it.
    form.steps.setPriceText(0, 0, "-10");
    EXPECT_EQ(saved(form).at("options").toArray().at(0).toMap().at("choices").toArray().at(0).toMap().at(
                  "priceModifier"),
              Value(-10));
}

}  // namespace
