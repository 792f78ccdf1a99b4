// The numbers the owner types, through every form that stores one, by field family: amounts of
// money (refused beyond the ceiling, with a message naming it), percentages, quantities and
// thresholds (never negative, a product's stock apart). Each row gives the value stored or the
// message that keeps the form open.

#include "app/core/models/service_entry.h"
#include "app/core/services/translate.h"
#include "app/core/utils/amount_text.h"
#include "app/core/utils/finance_month.h"
#include "app/ui/messages/approval_form.h"
#include "app/ui/promotions/promotion_form.h"
#include "app/ui/services/pack_form.h"
#include "app/ui/services/service_form.h"
#include "app/ui/shop/product_form.h"
#include "app/ui/stock/inventory_item_form.h"

#include <gtest/gtest.h>

#include <functional>
#include <variant>

using firestore::Map;

namespace {

// The one moment handed to publish, save and checkCharge, so that results do not depend on the day
// the tests run. It falls in March 2026, the month the charge check is given.
const QDateTime kNow(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC);

// What a form made of the typed text: the number stored, or the message shown.
using Outcome = std::variant<double, QString>;
using Field = std::function<Outcome(const QString& typed)>;

// Applies the patch to an empty map, so the number read under the key can only come from what the
// form wrote in this save.
double numberOf(const MapPatch& patch, const char* key) {
    Map written;
    patch.applyTo(written);
    return written.at(QString::fromLatin1(key)).toNumber();
}

// A valid name is filled in so that the price alone decides the outcome. Any kind other than ready
// gives the message instead of a number.
Outcome servicePrice(const QString& typed) {
    ServiceForm form(SalonModel(), {}, std::nullopt);
    form.name = "Coupe";
    form.price = typed;
    const ServiceForm::Outcome out = form.save();
    if (out.kind != ServiceForm::Outcome::Kind::ready) return out.message;
    return numberOf(out.patch, "price");
}

// The typed text goes into the percentage field, but the number is read back under paymentValue,
// the key the patch uses for it once the percentage mode is chosen. Name and price are valid,
// which leaves the percentage to decide.
Outcome serviceDeposit(const QString& typed) {
    ServiceForm form(SalonModel(), {}, std::nullopt);
    form.name = "Coupe";
    form.price = "100";
    form.paymentMode = QString(ServicePaymentMode::percentage);
    form.percentage = typed;
    const ServiceForm::Outcome out = form.save();
    if (out.kind != ServiceForm::Outcome::Kind::ready) return out.message;
    return numberOf(out.patch, "paymentValue");
}

// The form is given a single service, Coupe at 100, and the pack selects it by that name, so the
// pack's own price is the one thing that varies.
Outcome packPrice(const QString& typed) {
    PackForm form({Map{{"name", "Coupe"}, {"price", 100}}}, "MAD", std::nullopt);
    form.name = "Pack";
    form.selected = {"Coupe"};
    form.price = typed;
    const PackForm::Outcome out = form.save();
    if (!out.isReady()) return out.message;
    return numberOf(out.patch, "price");
}

// Builds one conditional promotion for both fields. Each caller varies one text and holds the
// other at an accepted value: "10" for the discount, or an empty minimum, which does not keep the
// promotion from being published.
PromotionForm::Outcome promotion(const QString& discount, const QString& minAmount) {
    PromotionForm form("s1", {});
    form.type = QString(PromotionType::conditional);
    form.title = "Été";
    form.discount = discount;
    form.minAmount = minAmount;
    return form.publish(kNow);
}
Outcome promotionMinimum(const QString& typed) {
    const PromotionForm::Outcome out = promotion("10", typed);
    if (!out.isReady()) return out.message;
    // The minimum is optional in the model, and the rows read here always type one. Typing "0" has
    // to give a stored 0.0, not an absent minimum.
    return *out.promotion->minAmount();
}
Outcome promotionDiscount(const QString& typed) {
    const PromotionForm::Outcome out = promotion(typed, "");
    if (!out.isReady()) return out.message;
    return *out.promotion->discountPercent();
}

// The callback runs after the valid defaults, so it may overwrite one of them: productPrice
// replaces the "10" set here, while the fee, stock and threshold setters keep it. The key then
// picks which number of the patch is read back.
Outcome product(const std::function<void(ProductForm&)>& type, const char* key) {
    ProductForm form("MAD", std::nullopt);
    form.name = "Huile";
    form.price = "10";
    form.deliveryType = QString(DeliveryType::national);
    type(form);
    const ProductForm::Outcome out = form.save("s1");
    if (!out.save) return out.message;
    return numberOf(out.save->patch, key);
}
Outcome productPrice(const QString& typed) {
    return product([&](ProductForm& f) { f.price = typed; }, "price");
}
Outcome productFee(const QString& typed) {
    return product([&](ProductForm& f) { f.fee = typed; }, "deliveryFee");
}
Outcome productStock(const QString& typed) {
    return product([&](ProductForm& f) { f.stock = typed; }, "stock");
}
Outcome productThreshold(const QString& typed) {
    return product([&](ProductForm& f) { f.threshold = typed; }, "lowStockThreshold");
}

// read answers with either a message or the approved service. The message is tried first, because
// std::get on the service would throw for a refused price.
Outcome approvalPrice(const QString& typed) {
    ApprovalForm form;
    form.name = "Mèches";
    form.price = typed;
    MessageModel::Fields request;
    request.text = "Mèches";
    const auto read = form.read(MessageModel(request));
    if (const auto* message = std::get_if<QString>(&read)) return *message;
    return std::get<MessageService::ApprovedService>(read).price;
}

// Unlike product(), this reads the number back from the built model, through the second callback.
// Only the name is filled in: a field the row does not type keeps the form's starting value, which
// must be acceptable wherever a stored number is expected.
Outcome stockItem(const std::function<void(InventoryItemForm&)>& type,
                  const std::function<double(const InventoryModel&)>& stored) {
    InventoryItemForm form;
    form.name = "Gants";
    type(form);
    const InventoryItemForm::Outcome out = form.save("s1", kNow);
    if (!out.item) return out.message;
    return stored(*out.item);
}
Outcome stockItemPrice(const QString& typed) {
    return stockItem([&](InventoryItemForm& f) { f.price = typed; }, [](const InventoryModel& i) { return *i.price(); });
}
Outcome stockItemQuantity(const QString& typed) {
    return stockItem([&](InventoryItemForm& f) { f.quantity = typed; }, [](const InventoryModel& i) { return i.quantity(); });
}
Outcome stockItemMinimum(const QString& typed) {
    return stockItem([&](InventoryItemForm& f) { f.minQuantity = typed; },
                     [](const InventoryModel& i) { return i.minQuantity(); });
}

// The charge goes through a plain function and not a form object. The typed amount is the last of
// its four texts, and an empty charge means the error explains the refusal.
Outcome chargeAmount(const QString& typed) {
    const ChargeCheck check = checkCharge({"Fixe", "Loyer", "Loyer", typed}, "s1", {2026, 3}, kNow);
    if (!check.charge) return check.error;
    return check.charge->amount();
}

// One typed text and what must become of it. Numbers are written as doubles, such as 0.0, to pick
// the first alternative of the outcome; a string literal picks the message key.
struct Row {
    const char* field;
    Field form;
    const char* typed;
    // The number stored, or the key of the message shown ("ceiling": the ceiling's own).
    std::variant<double, const char*> outcome;
};

// Brings a row's outcome to the type the forms return, so one comparison covers both kind and
// value: a stored 12.5 never equals a message, whatever its text.
Outcome expected(const Row& row) {
    if (const double* stored = std::get_if<double>(&row.outcome)) return *stored;
    // The view makes the comparison below go by characters; two plain char pointers would be
    // compared by address.
    const QLatin1StringView key(std::get<const char*>(row.outcome));
    return key == "ceiling" ? AmountText::ceilingMessage() : i18n::tr(key.data());
}

// Uses EXPECT and not ASSERT, so a failing row is reported with its field and typed text while the
// rows after it still run.
void check(const std::vector<Row>& rows) {
    for (const Row& row : rows)
        EXPECT_EQ(row.form(QString::fromUtf8(row.typed)), expected(row)) << row.field << " <- \"" << row.typed << '"';
}

// Far beyond a 64-bit integer but still finite as a double, so reading it does not fail by itself:
// a limit has to refuse it.
const char* const kHuge = "1000000000000000000000000000000000000000000000000000000000000000000000000000000000000";

// The ceiling is inclusive: 10,000,000 is stored and one hundredth more is refused. Eight fields
// with four rows each, plus the three rows with their own messages, make 35 checks.
TEST(TypedNumbers, AmountsUpToTheCeilingAreStoredAndBeyondItRefusedWithTheCeiling) {
    std::vector<Row> rows;
    const std::pair<const char*, Field> amounts[] = {
        {"service price", servicePrice},   {"pack price", packPrice},        {"promotion minimum", promotionMinimum},
        {"product price", productPrice},   {"product fee", productFee},      {"approval price", approvalPrice},
        {"stock item price", stockItemPrice}, {"charge amount", chargeAmount},
    };
    for (const auto& [field, form] : amounts) {
        rows.push_back({field, form, "10000000", 10'000'000.0});
        // The comma is a decimal separator: this must be read as 12.5, not as 1250 and not cut to
        // 12.
        rows.push_back({field, form, "12,50", 12.5});
        rows.push_back({field, form, "10000000,01", "ceiling"});
        rows.push_back({field, form, kHuge, "ceiling"});
    }
    // Below the ceiling, each field keeps its own message.
    rows.push_back({"service price", servicePrice, "-1", "salon_service_price_invalid"});
    // Zero is refused as a product's price, although a promotion's minimum accepts it further
    // down.
    rows.push_back({"product price", productPrice, "0", "boutique_price_invalid"});
    // Text that is no number at all gets the field's message; it must not be read as 0.
    rows.push_back({"charge amount", chargeAmount, "abc", "finances_amount_required"});
    check(rows);
}

// Both fields accept 100 itself. Past it they answer with their own message, even for kHuge, where
// an amount of money would name the ceiling. The discount has a lower bound too, since 0 is
// refused.
TEST(TypedNumbers, PercentagesStayWithinOneHundred) {
    check({
        {"service deposit", serviceDeposit, "100", 100.0},
        {"service deposit", serviceDeposit, "12,5", 12.5},
        {"service deposit", serviceDeposit, "100,01", "salon_service_percentage_invalid"},
        {"service deposit", serviceDeposit, kHuge, "salon_service_percentage_invalid"},
        {"promotion discount", promotionDiscount, "100", 100.0},
        {"promotion discount", promotionDiscount, "0", "promotions_error_percent_invalid"},
        {"promotion discount", promotionDiscount, "101", "promotions_error_percent_invalid"},
    });
}

// Zero is the lowest value accepted by the fields that refuse negatives. The upper bound is
// checked on both sides for the product's stock: 2147483647 is stored, and 2147483648, one more
// than a signed 32-bit integer holds, is refused.
TEST(TypedNumbers, QuantitiesAndThresholdsAreNeverNegativeButAProductsStockMayBe) {
    check({
        {"stock item quantity", stockItemQuantity, "0", 0.0},
        {"stock item quantity", stockItemQuantity, "-1", "inventory_quantity_invalid"},
        {"stock item quantity", stockItemQuantity, "2147483648", "inventory_quantity_invalid"},
        {"stock item minimum", stockItemMinimum, "0", 0.0},
        {"stock item minimum", stockItemMinimum, "-3", "inventory_min_quantity_invalid"},
        {"product threshold", productThreshold, "0", 0.0},
        {"product threshold", productThreshold, "-1", "boutique_threshold_invalid"},
        {"promotion minimum", promotionMinimum, "0", 0.0},
        {"promotion minimum", promotionMinimum, "-5", "promotions_error_min_amount_invalid"},
        // Orders may take a product's stock below zero; the owner may type it so too.
        {"product stock", productStock, "-3", -3.0},
        {"product stock", productStock, "2147483647", 2147483647.0},
        {"product stock", productStock, "2147483648", "boutique_stock_invalid"},
    });
}

}  // namespace
