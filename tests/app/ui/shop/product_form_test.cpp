// The product form without widgets: a stored product shown exactly, so that an untouched save
// writes nothing; what each typed text stores; and the texts that keep the form open.

#include "app/ui/shop/product_form.h"

#include "app/core/services/translate.h"

#include "support/value_printer.h"

#include <gtest/gtest.h>

using firestore::Array;
using firestore::Map;
using firestore::Value;

namespace {

// The product that most tests open the form on. Stock 7, threshold 3, fee 30 and delay 2 differ
// from what an emptied field stores (0, 5, 0 and 0), so emptying one of them has to show up in the
// patch. Two photos leave room for one more under the limit of three.
ProductModel stored() {
    ProductModel::Fields f;
    f.id = "p1";
    f.salonId = "s1";
    f.name = "Huile d'argan";
    f.description = "Pressée à froid";
    f.price = 49.9;
    f.images = {"https://files/a.jpg", "https://files/b.jpg"};
    f.category = "Cheveux";
    f.stock = 7;
    f.lowStockThreshold = 3;
    f.deliveryType = "cities";
    f.deliveryCities = {"Rabat", "Fès"};
    f.deliveryFee = 30;
    f.deliveryDays = 2;
    f.isActive = true;
    return ProductModel(f);
}

// The keys a save writes, as one map.
Map written(const ProductForm& form) {
    const ProductForm::Outcome out = form.save("s1");
    EXPECT_TRUE(out.save) << out.message.toStdString();
    // The patch is applied to an empty map, so the result holds the patched keys and nothing of
    // the stored product. Comparing it whole therefore also catches a key written without need.
    Map map;
    // The check above is an EXPECT, because a gtest ASSERT cannot leave a function that returns a
    // value. This guard keeps a refused save from being dereferenced; the caller then compares an
    // empty map, with the failure already reported.
    if (out.save) out.save->patch.applyTo(map);
    return map;
}

// What the form shows is what it reads back on save, so a text that lost digits would come back as
// a changed price. TND shows why the decimals follow the currency: 12.345 cut to two decimals
// could not return as 12.345.
TEST(ProductForm, ShowsAStoredProductExactlyAndAnUntouchedSaveWritesNothing) {
    const struct {
        const char* currency;
        double price, fee;
        const char* priceText;
        const char* feeText;
    } cases[] = {{"MAD", 49.9, 30, "49.9", "30"},
                 {"EUR", 49.9, 2.5, "49.90", "2.50"},
                 {"TND", 12.345, 0, "12.345", ""},
                 {"MAD", 100, 0, "100", ""}};
    for (const auto& c : cases) {
        ProductModel::Fields f;
        f.id = "p1";
        f.name = "Sérum";
        f.price = c.price;
        f.deliveryFee = c.fee;
        f.deliveryType = "national";
        const ProductForm form(c.currency, ProductModel(f));
        // MAD drops the trailing zeros (100 shows as "100"), while EUR pads to two decimals (2.5
        // shows as "2.50"). A fee of 0 shows as an empty field, and since an empty fee reads back
        // as 0 the patch still has nothing to write.
        EXPECT_EQ(form.price, c.priceText) << c.currency;
        EXPECT_EQ(form.fee, c.feeText) << c.currency;
        const ProductForm::Outcome out = form.save("s1");
        ASSERT_TRUE(out.save);
        EXPECT_TRUE(out.save->patch.isEmpty()) << c.currency << " " << c.price;
        EXPECT_TRUE(out.save->droppedImages.isEmpty());
    }

    const ProductForm form("MAD", stored());
    EXPECT_EQ(form.name, "Huile d'argan");
    EXPECT_EQ(form.stock, "7");
    EXPECT_EQ(form.threshold, "3");
    EXPECT_EQ(form.cities, "Rabat, Fès");
    EXPECT_EQ(form.days, "2");
    EXPECT_EQ(form.category, "Cheveux");
    EXPECT_EQ(form.deliveryType, "cities");
    // The photo list is compared in order with that of a second, identical product, as the form
    // must neither lose nor reorder the stored addresses.
    EXPECT_EQ(form.keptPhotos, stored().images());
    EXPECT_TRUE(form.showsCities());
    EXPECT_TRUE(form.showsFee());
    EXPECT_TRUE(form.canAddPhoto()) << "two photos of three";
}

// Without a stored product there is nothing to compare with, so the defaults are written too,
// unlike the edits of a stored product, where unchanged keys stay out.
TEST(ProductForm, ANewProductStartsEmptyAndWritesEveryKey) {
    ProductForm form("MAD", std::nullopt);
    EXPECT_EQ(form.threshold, "5");
    EXPECT_EQ(form.category, "Cheveux") << "the first label";
    EXPECT_EQ(form.deliveryType, "pickup");
    EXPECT_TRUE(form.active);
    EXPECT_FALSE(form.showsFee());
    form.name = "  Gel douche  ";
    form.price = "12,5";
    // Emptying the threshold does not store 0: it falls back to 5, the value the new form started
    // with.
    form.threshold = "";
    form.cities = "Rabat";  // hidden: pickup stores no city
    const Map map = written(form);
    // The whole map is compared, so a missing key fails as well as an extra one. Photos and the
    // salon are not among the keys: the save carries them beside the patch, as the photo test
    // shows.
    EXPECT_EQ(map, (Map{{"name", "Gel douche"},
                        {"description", ""},
                        {"price", 12.5},
                        {"category", "Cheveux"},
                        {"stock", int64_t(0)},
                        {"lowStockThreshold", int64_t(5)},
                        {"deliveryType", "pickup"},
                        {"deliveryCities", Array{}},
                        {"deliveryFee", 0.0},
                        {"deliveryDays", int64_t(0)},
                        {"isActive", true}}));
}

// Each case makes its edit on a fresh form over the same stored product, so the expected map names
// just the keys that edit changes. Prices use 12.5, which a double holds exactly, so an exact
// comparison works.
TEST(ProductForm, TypedTextsStoreTheirValues) {
    const struct {
        const char* name;
        std::function<void(ProductForm&)> edit;
        Map stores;
    } cases[] = {
        {"comma price", [](ProductForm& f) { f.price = "12,5"; }, {{"price", 12.5}}},
        {"point price", [](ProductForm& f) { f.price = " 12.5 "; }, {{"price", 12.5}}},
        {"negative stock", [](ProductForm& f) { f.stock = "-3"; }, {{"stock", int64_t(-3)}}},
        {"empty stock", [](ProductForm& f) { f.stock = ""; }, {{"stock", int64_t(0)}}},
        {"empty threshold", [](ProductForm& f) { f.threshold = ""; }, {{"lowStockThreshold", int64_t(5)}}},
        {"empty fee", [](ProductForm& f) { f.fee = ""; }, {{"deliveryFee", 0.0}}},
        {"empty delay", [](ProductForm& f) { f.days = ""; }, {{"deliveryDays", int64_t(0)}}},
        {"cities trimmed, empty parts dropped",
         [](ProductForm& f) { f.cities = " Casablanca , ,Rabat,  Marrakech ,"; },
         {{"deliveryCities", Array{"Casablanca", "Rabat", "Marrakech"}}}},
        {"pickup drops the cities and keeps the fee",
         [](ProductForm& f) {
             // Choosing pickup clears the cities, yet the fee typed here is not read because its
             // field is hidden. The patch has no deliveryFee key and the stored 30 stays, ready
             // for a return to delivery.
             f.deliveryType = "pickup";
             f.fee = "45";  // typed, then hidden
         },
         {{"deliveryType", "pickup"}, {"deliveryCities", Array{}}}},
        {"national keeps no city", [](ProductForm& f) { f.deliveryType = "national"; },
         {{"deliveryType", "national"}, {"deliveryCities", Array{}}}},
        {"name trimmed", [](ProductForm& f) { f.name = " Huile "; }, {{"name", "Huile"}}},
        {"inactive", [](ProductForm& f) { f.active = false; }, {{"isActive", false}}},
        {"another category", [](ProductForm& f) { f.category = "Visage"; }, {{"category", "Visage"}}},
    };
    for (const auto& c : cases) {
        ProductForm form("MAD", stored());
        c.edit(form);
        EXPECT_EQ(written(form), c.stores) << c.name;
    }
}

// The rules differ by field. An empty price is refused, although an empty stock, threshold, fee or
// delay takes a default; a stock of -3 is accepted, although a delay of -1 is not. "nan" and "inf"
// are listed because common number parsers accept them as doubles, so a successful parse is not
// enough.
TEST(ProductForm, AnUnreadableNumberKeepsTheFormOpenWithAMessage) {
    const struct {
        const char* name;
        std::function<void(ProductForm&)> edit;
        const char* messageKey;
    } cases[] = {
        {"letters", [](ProductForm& f) { f.price = "abc"; }, "boutique_price_invalid"},
        {"empty price", [](ProductForm& f) { f.price = ""; }, "boutique_price_invalid"},
        {"zero price", [](ProductForm& f) { f.price = "0"; }, "boutique_price_invalid"},
        {"negative price", [](ProductForm& f) { f.price = "-4"; }, "boutique_price_invalid"},
        {"nan", [](ProductForm& f) { f.price = "nan"; }, "boutique_price_invalid"},
        {"inf", [](ProductForm& f) { f.price = "inf"; }, "boutique_price_invalid"},
        {"decimal stock", [](ProductForm& f) { f.stock = "3.5"; }, "boutique_stock_invalid"},
        {"threshold", [](ProductForm& f) { f.threshold = "beaucoup"; }, "boutique_threshold_invalid"},
        {"fee", [](ProductForm& f) { f.fee = "trente"; }, "boutique_fee_invalid"},
        {"negative delay", [](ProductForm& f) { f.days = "-1"; }, "boutique_days_invalid"},
    };
    for (const auto& c : cases) {
        ProductForm form("MAD", stored());
        c.edit(form);
        const ProductForm::Outcome out = form.save("s1");
        EXPECT_FALSE(out.save) << c.name;
        // The expected text goes through the same translation as the form's, so the case pins
        // which message is chosen and not its wording.
        EXPECT_EQ(out.message, i18n::tr(c.messageKey)) << c.name;
    }
    // A name left empty does nothing and says nothing.
    ProductForm blank("MAD", stored());
    // Spaces count as empty because the name is trimmed first. A caller must therefore not assume
    // that a missing save comes with a message to show.
    blank.name = "   ";
    const ProductForm::Outcome out = blank.save("s1");
    EXPECT_FALSE(out.save);
    EXPECT_TRUE(out.message.isEmpty());
}

TEST(ProductForm, ACategoryOfAnotherLanguageIsKeptUnlessAnotherIsPicked) {
    ProductModel::Fields f;
    f.id = "p1";
    f.name = "Shampoing";
    f.price = 80;
    f.category = "Hair";
    ProductForm form("MAD", ProductModel(f));
    EXPECT_EQ(ProductForm::categoryLabels().indexOf(form.category), -1) << "shown as none chosen";
    // An index of -1 must not be read back as "no category" or as the first label: the form keeps
    // the stored text itself, so "Hair" survives the save.
    EXPECT_TRUE(written(form).empty());
    form.category = "Corps";
    EXPECT_EQ(written(form), (Map{{"category", "Corps"}}));
}

TEST(ProductForm, PhotosKeptAddedAndDropped) {
    ProductForm form("MAD", stored());
    // Removing the first photo takes a.jpg out of the kept list and leaves b.jpg. One kept photo
    // plus the two added below makes three, which is the limit.
    form.keptPhotos.removeFirst();
    EXPECT_TRUE(form.canAddPhoto());
    const PickedImage picked{"png bytes", "image/png", nullptr}, other{"jpeg bytes", "image/jpeg", nullptr};
    form.newPhotos << picked << other;
    EXPECT_FALSE(form.canAddPhoto()) << "three photos shown";
    const ProductForm::Outcome out = form.save("s1");
    ASSERT_TRUE(out.save);
    EXPECT_EQ(out.save->keptImages, QStringList{"https://files/b.jpg"});
    // This has to be an ASSERT: the two reads by index below need both photos to be there.
    ASSERT_EQ(out.save->newPhotos.size(), 2);
    EXPECT_EQ(out.save->newPhotos.at(0).bytes, "png bytes");
    EXPECT_EQ(out.save->newPhotos.at(1).bytes, "jpeg bytes");
    // Dropped photos are the stored addresses no longer in the kept list, here a.jpg alone. New
    // photos have no address yet and so cannot appear in it.
    EXPECT_EQ(out.save->droppedImages, QStringList{"https://files/a.jpg"});
    EXPECT_EQ(out.save->salonId, "s1");
}

}  // namespace
