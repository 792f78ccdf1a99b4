// What an order card offers and shows, the orders search and the return dialog's ticks, without
// widgets.

#include "app/core/services/translate.h"
#include "app/core/utils/bidi_text.h"
#include "app/core/utils/currency_helper.h"
#include "app/ui/shop/order_moves.h"
#include "app/ui/shop/order_search.h"
#include "app/ui/shop/return_selection.h"

#include <gtest/gtest.h>

namespace {

using Kind = OrderMove::Kind;

// An order line with just the fields the search and the return look at.
OrderItem line(const QString& productId, const QString& name, int quantity, double price = 100) {
    OrderItem::Fields f;
    f.productId = productId;
    f.name = name;
    f.quantity = quantity;
    f.price = price;
    return OrderItem(f);
}

// By default a cash order for delivery with no payment status, so a case names only what sets it
// apart.
OrderModel order(const QString& status, const QString& payment = "cod", std::optional<QString> paid = std::nullopt,
                 const QString& method = "delivery") {
    OrderModel::Fields f;
    f.id = "o1";
    f.status = status;
    f.paymentMethod = payment;
    f.paymentStatus = paid;
    f.deliveryMethod = method;
    return OrderModel(f);
}

// Keeps the order of the moves, so comparing the lists also checks the order in which the buttons
// stand.
QList<Kind> kinds(const OrderModel& o) {
    QList<Kind> out;
    for (const OrderMove& m : offeredMoves(o)) out << m.kind;
    return out;
}

// The status decides first, then the payment: a pending cash order can be confirmed, a card order
// cannot, and a payment marked "paid" adds deliver to either. A delivered order can be given back
// unless it was a pickup, and a status not known offers nothing.
TEST(OrderMoves, EachStatusOffersItsMoves) {
    const std::optional<QString> paid = QStringLiteral("paid");
    const struct {
        const char* name;
        OrderModel order;
        QList<Kind> offered;
    } cases[] = {
        {"pending cash", order("pending"), {Kind::cancel, Kind::confirm}},
        {"pending card, unpaid", order("pending", "card"), {Kind::cancel}},
        {"pending card, paid", order("pending", "card", paid), {Kind::cancel, Kind::deliver}},
        {"pending cash, paid", order("pending", "cod", paid), {Kind::cancel, Kind::confirm, Kind::deliver}},
        {"confirmed", order("confirmed"), {Kind::deliver}},
        {"delivered by delivery", order("delivered"), {Kind::giveBack}},
        {"delivered pickup", order("delivered", "cod", std::nullopt, "pickup"), {}},
        {"cancelled", order("cancelled"), {}},
        {"unknown status", order("refunded"), {}},
    };
    for (const auto& c : cases) EXPECT_EQ(kinds(c.order), c.offered) << c.name;

    // The paid cash order is used here because it offers the three moves at once, each with the
    // status it leads to.
    const QList<OrderMove> pending = offeredMoves(order("pending", "cod", paid));
    EXPECT_EQ(pending[0].status, "cancelled");
    EXPECT_EQ(pending[1].status, "confirmed");
    EXPECT_EQ(pending[2].status, "delivered");
    EXPECT_TRUE(offeredMoves(order("delivered"))[0].status.isEmpty()) << "the return dialog writes it";
}

// The same deliver move has two labels, chosen by the order's delivery method, which is why label
// takes the order.
TEST(OrderMoves, ButtonsAndBadgesSayWhatTheyDo) {
    const OrderMove deliver{Kind::deliver, "delivered"};
    EXPECT_EQ(deliver.label(order("confirmed", "cod", std::nullopt, "pickup")), i18n::tr("boutique_mark_picked_up"));
    EXPECT_EQ(deliver.label(order("confirmed")), i18n::tr("boutique_mark_delivered"));
    EXPECT_EQ(orderStatusLabel("pending"), "En attente");
    EXPECT_EQ(orderStatusLabel("cancelled"), "Annulée");
    EXPECT_EQ(orderStatusLabel("refunded"), "refunded") << "an unknown status shows as stored";
    // An unknown status must not pass for a pending one.
    EXPECT_NE(orderStatusColor("refunded"), orderStatusColor("pending"));
}

TEST(OrderMoves, TheTotalCarriesTheFeeAndItsNote) {
    OrderModel::Fields f;
    // The stored total leaves the fee out: 200 + 30 is shown as 230, with the 30 named in the
    // note. With a fee of 0 the total stays 200 and there is no note.
    f.totalPrice = 200;
    f.deliveryFee = 30;
    const OrderModel withFee(f);
    // Each amount kept whole in a text of either direction.
    EXPECT_EQ(orderTotalText(withFee, "MAD"), "Total: " + bidi::isolateLtr(CurrencyHelper::format(230, "MAD")));
    EXPECT_EQ(orderFeeNote(withFee, "MAD"), "(dont " + bidi::isolateLtr("30 MAD") + " livraison)");
    f.deliveryFee = 0;
    const OrderModel free(f);
    EXPECT_EQ(orderTotalText(free, "MAD"), "Total: " + bidi::isolateLtr(CurrencyHelper::format(200, "MAD")));
    EXPECT_TRUE(orderFeeNote(free, "MAD").isEmpty());
}

TEST(OrderSearch, FindsAClientAPhoneHoweverTypedOrAProduct) {
    OrderModel::Fields f;
    f.clientName = "Salma Idrissi";
    // Spaces, dashes and the country code are all there on purpose. "06 12 34" becomes 61234,
    // which is found within 212612345678, while "0699" becomes 699, which is not.
    f.clientPhone = "+212 612-345-678";
    f.items = {line("p1", "Huile d'Argan", 1)};
    const OrderModel o(f);
    const struct {
        const char* search;
        bool matches;
    } cases[] = {
        {"", true},           {"   ", true},           {"salma", true},         {"IDRISSI", true},
        {"06 12 34", true},   {"0612-345-678", true},  {"612345678", true},     {"argan", true},
        {"0", false},         {"0699", false},         {"shampoing", false},    {"idrisi", false},
    };
    // The lone "0" is the edge case: it comes down to no digits at all and must find nothing,
    // whereas a blank search matches.
    for (const auto& c : cases) EXPECT_EQ(OrderSearch::matches(o, c.search), c.matches) << c.search;

    // Drops what is not a digit, then a single leading zero, so a number typed the national way
    // can be found in one stored with its country code.
    EXPECT_EQ(OrderSearch::normalizeDigits("06 12-34"), "61234");
    EXPECT_EQ(OrderSearch::normalizeDigits("00212"), "0212") << "one leading zero only";
    EXPECT_EQ(OrderSearch::normalizeDigits("0"), "");

    OrderModel::Fields other;
    other.clientName = "Nadia";
    const QList<OrderModel> both{o, OrderModel(other)};
    // A blank search keeps the whole list instead of emptying it.
    EXPECT_EQ(OrderSearch::filter(both, " ").size(), 2);
    EXPECT_EQ(OrderSearch::filter(both, "nad").size(), 1);
}

TEST(ReturnSelection, TicksProductsOnceAndStartsWithEverything) {
    OrderModel::Fields f;
    // Four lines: p1 twice, p2 once and a gift card without a product id, which has no stock to go
    // back to.
    f.items = {line("p1", "Huile", 2), line("", "Carte cadeau", 1), line("p2", "Savon", 1), line("p1", "Huile", 1)};
    ReturnSelection selection{OrderModel(f)};
    EXPECT_EQ(selection.lines().size(), 3) << "a line without a product is not listed";
    // Three lines are listed but p1 is ticked once, so the summary counts 2.
    EXPECT_EQ(selection.ticked(), (QStringList{"p1", "p2"}));
    EXPECT_EQ(selection.summary(), i18n::tr("boutique_return_dialog_some", {{"count", "2"}}));

    // Ticks are kept by product id and not by line.
    selection.toggle("p1");
    EXPECT_FALSE(selection.isTicked("p1")) << "both lines of p1 untick together";
    EXPECT_EQ(selection.ticked(), QStringList{"p2"});
    selection.toggle("p2");
    EXPECT_EQ(selection.summary(), i18n::tr("boutique_return_dialog_none"));
    // Ticking again brings back the one product and leaves p2 unticked.
    selection.toggle("p1");
    EXPECT_EQ(selection.ticked(), QStringList{"p1"});

    // With no product to list, the selection starts empty and its summary is the same as when
    // everything has been unticked.
    OrderModel::Fields none;
    none.items = {line("", "Carte cadeau", 1)};
    const ReturnSelection empty{OrderModel(none)};
    EXPECT_TRUE(empty.lines().isEmpty());
    EXPECT_EQ(empty.summary(), i18n::tr("boutique_return_dialog_none"));
}

}  // namespace
