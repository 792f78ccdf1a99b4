// The location form's search text and writes, and the deposit cards' reading and saving.

#include "app/core/forms/deposit_forms.h"
#include "app/core/forms/location_form.h"

#include "support/value_printer.h"

#include <gtest/gtest.h>

using firestore::Map;
using firestore::Value;

namespace {

// The fields are given as country, street, city, postcode, but the text runs street, postcode,
// city, country. A part that is blank after trimming disappears together with its comma. Only the
// country and the city are needed for completeness: the fourth row has a street and a postcode but
// no city, so it is incomplete and still yields a search text.
TEST(LocationForm, SearchTextJoinsTheFilledPartsInOrder) {
    const struct {
        LocationForm form;
        bool complete;
        const char* search;
    } cases[] = {
        {{"Maroc", "12 rue Atlas", "Casablanca", "20250"}, true, "12 rue Atlas, 20250, Casablanca, Maroc"},
        {{" Maroc ", "", "Casablanca", ""}, true, "Casablanca, Maroc"},
        {{"Maroc", "   ", " Rabat", "  "}, true, "Rabat, Maroc"},
        {{"Maroc", "12 rue Atlas", "", "20250"}, false, "12 rue Atlas, 20250, Maroc"},
        {{"", "", "Rabat", ""}, false, "Rabat"},
        {{"  ", "", "  ", ""}, false, ""},
    };
    for (const auto& c : cases) {
        // The expected text also labels the row in a failure, as it differs from row to row.
        EXPECT_EQ(c.form.isComplete(), c.complete) << c.search;
        EXPECT_EQ(c.form.searchText(), QString::fromUtf8(c.search));
    }
}

TEST(LocationForm, WritesTheSearchTextAsTheAddressWithTheTrimmedCityAndCountry) {
    const LocationForm form{" Maroc ", "", " Casablanca ", ""};
    // The coordinates are given latitude first. Street and postcode get no field of their own;
    // when filled in, they appear only inside the address.
    EXPECT_EQ(form.writes({33.5, -7.6}), (Map{{"address", "Casablanca, Maroc"},
                                              {"city", "Casablanca"},
                                              {"country", "Maroc"},
                                              {"latitude", 33.5},
                                              {"longitude", -7.6}}));
}

TEST(CartDepositForm, OpensWithTheStoredValuesExactly) {
    // A stored number is shown in its short decimal form, 150.4 as "150.4" and 100 without
    // decimals. Zero means off and leaves the field empty.
    EXPECT_EQ(CartDepositForm::fromStored(150.4, 100).threshold, "150.4");
    EXPECT_EQ(CartDepositForm::fromStored(150.4, 100).amount, "100");
    EXPECT_EQ(CartDepositForm::fromStored(0, 0).threshold, "");
    EXPECT_EQ(CartDepositForm::fromStored(-3, 0).threshold, "") << "a negative stored value shows as off";
    // The values go from number to text and back, so the text must keep every digit. EXPECT_EQ
    // allows no rounding tolerance.
    const CartDepositForm untouched = CartDepositForm::fromStored(150.4, 99.95);
    EXPECT_EQ(std::get<Map>(untouched.save()),
              (Map{{"cartDepositThreshold", 150.4}, {"cartDepositAmount", 99.95}}))
        << "saving untouched writes the stored values back";
}

// A blank field and a zero both mean off, and a comma works as the decimal sign: "12,5" gives
// 12.5. The amount may equal the threshold but not exceed it, so 500 with 500 passes and 500 with
// 500.01 does not. Negative numbers and text that is not a plain decimal are refused as an
// incomplete pair, even when both fields are filled.
TEST(CartDepositForm, AcceptsBothSetOrBothOffAndNothingElse) {
    using R = DepositRefusal;
    // The expected result is either the pair of stored numbers or the reason for the refusal.
    const struct {
        const char* threshold;
        const char* amount;
        std::variant<std::pair<double, double>, DepositRefusal> result;
    } cases[] = {
        {"", "", std::pair{0.0, 0.0}},
        {"  ", "0", std::pair{0.0, 0.0}},
        {"0", "0.0", std::pair{0.0, 0.0}},
        {"-0", "0", std::pair{0.0, 0.0}},
        {"500", "100", std::pair{500.0, 100.0}},
        {" 500 ", "500", std::pair{500.0, 500.0}},
        {"500", "12,5", std::pair{500.0, 12.5}},
        {"1000,75", "0.5", std::pair{1000.75, 0.5}},
        {"500", "", R::incompletePair},
        {"", "100", R::incompletePair},
        {"500", "-100", R::incompletePair},
        {"-500", "-100", R::incompletePair},
        {"500", "abc", R::incompletePair},
        {"nan", "nan", R::incompletePair},
        {"inf", "100", R::incompletePair},
        {"1e3", "100", R::incompletePair},
        {"500", "500.01", R::amountOverThreshold},
        {"100", "250", R::amountOverThreshold},
        {"10000000", "10000000", std::pair{1e7, 1e7}},
        {"10000001", "100", R::amountTooLarge},  // beyond the ceiling of typed amounts
        {"500", "99999999999999999999", R::amountTooLarge},
    };
    // The last two rows of the table fix the order of the checks. An amount of twenty nines is
    // also over its threshold of 500, yet the expected reason is amountTooLarge, so the ceiling is
    // tested before the two fields are compared.
    for (const auto& c : cases) {
        const DepositSave save = CartDepositForm{c.threshold, c.amount}.save();
        if (const auto* pair = std::get_if<std::pair<double, double>>(&c.result)) {
            // A fatal check, because std::get on the wrong alternative would throw. It also ends
            // the test, so the rows after a failing one are not run.
            ASSERT_TRUE(std::holds_alternative<Map>(save)) << c.threshold << " / " << c.amount;
            const Map& writes = std::get<Map>(save);
            EXPECT_EQ(writes, (Map{{"cartDepositThreshold", pair->first}, {"cartDepositAmount", pair->second}}))
                << c.threshold << " / " << c.amount;
            // "500" is typed without decimals and still has to be stored as a double, not as an
            // integer.
            EXPECT_TRUE(writes.at("cartDepositThreshold").isDouble()) << "stored as decimal numbers";
        } else {
            ASSERT_TRUE(std::holds_alternative<DepositRefusal>(save)) << c.threshold << " / " << c.amount;
            EXPECT_EQ(std::get<DepositRefusal>(save), std::get<DepositRefusal>(c.result))
                << c.threshold << " / " << c.amount;
        }
    }
}

TEST(NoShowDepositForm, OpensOnExactlyWhenARateIsStored) {
    // With nothing stored, the form is off but already holds the rate "10", ready for when the
    // owner switches it on.
    const NoShowDepositForm off = NoShowDepositForm::fromStored(0);
    EXPECT_FALSE(off.enabled);
    EXPECT_EQ(off.rate, "10");
    const NoShowDepositForm on = NoShowDepositForm::fromStored(12.5);
    EXPECT_TRUE(on.enabled);
    EXPECT_EQ(on.rate, "12.5");
    EXPECT_EQ(std::get<Map>(on.save()), (Map{{"noShowDepositRate", 12.5}}));
}

// When on, the rate must be above 0 and at most 100: "0,5" and " 100 " pass, "0" and "100.01" do
// not. When off, the typed rate is not looked at, so even "abc" or "150" saves.
TEST(NoShowDepositForm, SavesARateAbove0UpTo100OrTheWholeNumber0WhenOff) {
    const struct {
        bool enabled;
        const char* rate;
        // The number type is part of the expectation: a double for a rate, an integer 0 for off.
        std::optional<Value> stored;  // none: refused
    } cases[] = {
        {true, "20", Value(20.0)},
        {true, "12,5", Value(12.5)},
        {true, "0,5", Value(0.5)},
        {true, " 100 ", Value(100.0)},
        {true, "0", std::nullopt},
        {true, "-5", std::nullopt},
        {true, "101", std::nullopt},
        {true, "100.01", std::nullopt},
        {true, "abc", std::nullopt},
        {true, "", std::nullopt},
        {true, "nan", std::nullopt},
        {true, "inf", std::nullopt},
        {false, "abc", Value(int64_t(0))},
        {false, "150", Value(int64_t(0))},
        {false, "20", Value(int64_t(0))},
    };
    for (const auto& c : cases) {
        const DepositSave save = NoShowDepositForm{c.enabled, c.rate}.save();
        if (c.stored) {
            ASSERT_TRUE(std::holds_alternative<Map>(save)) << c.rate;
            EXPECT_EQ(std::get<Map>(save), (Map{{"noShowDepositRate", *c.stored}})) << c.rate;
        } else {
            ASSERT_TRUE(std::holds_alternative<DepositRefusal>(save)) << c.rate;
            // Unlike the cart deposit, this form has a single reason for every refused row,
            // whether the text is no number or the number is out of range.
            EXPECT_EQ(std::get<DepositRefusal>(save), DepositRefusal::rateOutOfRange) << c.rate;
        }
    }
}

}  // namespace
