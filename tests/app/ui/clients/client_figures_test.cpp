/*
 * Checks figures worked out from a client's summary: the average basket, the services used most
 * and the initial drawn for a name.
 */
#include "app/ui/clients/client_figures.h"

#include "app/core/utils/currency_helper.h"

#include <gtest/gtest.h>

using namespace client_figures;

namespace {

ClientSummaryModel client(int visits, double spent, QMap<QString, int> services = {}) {
    ClientSummaryModel::Fields f;
    f.visitCount = visits;
    f.totalSpent = spent;
    f.servicesCount = std::move(services);
    return ClientSummaryModel(f);
}

TEST(ClientFigures, TheAverageBasketIsTheTotalPerVisitAndNothingWithoutVisits) {
    EXPECT_EQ(averageBasket(client(5, 300)), 60.0);
    EXPECT_EQ(CurrencyHelper::format(averageBasket(client(5, 300)), "EUR"), CurrencyHelper::format(60, "EUR"));
    EXPECT_EQ(averageBasket(client(0, 300)), 0.0);
    // The quotient is compared unrounded; rounding belongs to the currency formatting.
    EXPECT_EQ(averageBasket(client(3, 100)), 100.0 / 3);
}

TEST(ClientFigures, TheServicesUsedAreTheFiveMostUsed) {
    // Eight entries, of which Massage drops out for its count of 0. Brushing and Visage, both at
    // 2, compete for the fifth place, and Brushing wins because a QMap iterates in key order.
    const QMap<QString, int> seven{{"Brushing", 2}, {"Coupe", 6}, {"Épilation", 1}, {"Manucure", 4},
                                   {"Massage", 0},  {"Soin", 4},  {"Vernis", 3},    {"Visage", 2}};
    EXPECT_EQ(servicesUsed(client(1, 0, seven)),
              (QList<ServiceUse>{{"Coupe", 6}, {"Manucure", 4}, {"Soin", 4}, {"Vernis", 3}, {"Brushing", 2}}))
        << "equal counts keep the map's order; a count of 0 is no use";
    EXPECT_EQ(servicesUsed(client(1, 0, {{"Coupe", 0}})), QList<ServiceUse>{});
    EXPECT_EQ(servicesUsed(client(1, 0, {{"Soin", 1}, {"Coupe", 3}})), (QList<ServiceUse>{{"Coupe", 3}, {"Soin", 1}}));
}

// The emoji takes two UTF-16 units, so cutting after one QChar would leave half a character.
TEST(ClientFigures, TheInitialIsTheFirstCharacterUpperCased) {
    const std::pair<QString, QString> cases[] = {
        {"amina", "A"},
        {"élodie", "É"},
        {"", "?"},
        {"—", "—"},
        {QString::fromUtf8("\U0001F600 Joy"), QString::fromUtf8("\U0001F600")},
    };
    // The binding named initial hides the function, hence the qualified call.
    for (const auto& [name, initial] : cases) EXPECT_EQ(client_figures::initial(name), initial) << name.toStdString();
}

}  // namespace
