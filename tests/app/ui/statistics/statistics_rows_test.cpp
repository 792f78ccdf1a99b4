/*
 * Checks how computed figures become the texts and bar lengths of the ranked lists, without a
 * widget. One test covers the count and rating texts; the other fills a set of figures by hand and
 * passes it to the row builders. No language is chosen, so the expected words are the French ones.
 */
#include "app/ui/statistics/statistics_rows.h"

#include "app/core/utils/bidi_text.h"
#include "app/core/utils/currency_helper.h"

#include <gtest/gtest.h>

using namespace statistics_rows;

namespace {

ClientFigure client(const QString& key, std::optional<QString> name, double spend, int visits) {
    return {key, std::move(name), spend, visits};
}

// A rating of 4.25 is held exactly by a double and must round up to 4.3, where rounding halves to
// even would give 4.2.
TEST(StatisticsRows, CountsTakeTheirSingularUpToOneAndRatingsOneRoundedDecimal) {
    EXPECT_EQ(countText("stats_n_visits_one", "stats_n_visits", 1), "1 visite");
    EXPECT_EQ(countText("stats_n_visits_one", "stats_n_visits", 2), "2 visites");
    EXPECT_EQ(countText("stats_n_sold_one", "stats_n_sold", 1), "1 vendu");
    EXPECT_EQ(countText("stats_n_sold_one", "stats_n_sold", 12), "12 vendus");
    EXPECT_EQ(countText("stats_n_new_clients_one", "stats_n_new_clients", 1), "nouveau client");
    EXPECT_EQ(countText("stats_n_new_clients_one", "stats_n_new_clients", 2), "nouveaux clients");
    for (const auto& [rating, shown] : {std::pair{4.46, "4.5"}, {4.25, "4.3"}, {4.0, "4.0"}, {0.0, "0.0"}, {4.94, "4.9"}})
        EXPECT_EQ(ratingText(rating), shown) << rating;
}

TEST(StatisticsRows, RowsCarryTheTextsAndBarsOfEachList) {
    StatisticsFigures f;
    f.currency = "EUR";
    f.services = {{"Coupe", 12, 300}, {"Soin", 3, 150.5}};
    f.topClients = {client("c1", "Amina", 420, 2), client("c2", std::nullopt, 80, 1)};
    f.recurringClients = {client("c1", "Amina", 420, 2)};
    f.teamSales = {{"Salma", 0, 3}, {"Nadia", 0, 1}};
    f.products = {{"Vernis", 1, 20}};

    // The qualified name is required: the variable being declared hides the function of the same
    // name in its own initialiser.
    const QList<RankedRow> services = statistics_rows::services(f);
    EXPECT_EQ(services.at(1).detail, "3x");
    // Bars are measured against the first row: 3 of 12 gives 0.25, and the first row fills its
    // own.
    EXPECT_EQ(services.at(1).bar, 0.25);
    EXPECT_EQ(services.at(0).bar, 1.0);
    EXPECT_EQ(services.at(1).amount, CurrencyHelper::format(150.5, "EUR"));

    const QList<RankedRow> top = topClients(f);
    EXPECT_EQ(top.at(0).subtitle, "2 visites");
    EXPECT_EQ(top.at(1).title, "Client") << "a client without a name";
    EXPECT_EQ(top.at(1).subtitle, "1 visite");
    // The amount is isolated as left-to-right text so that it keeps its order inside a
    // right-to-left sentence.
    EXPECT_EQ(recurringClients(f).at(0).subtitle, bidi::isolateLtr(CurrencyHelper::format(420, "EUR")) + " dépensés");
    EXPECT_EQ(recurringClients(f).at(0).chip, "2x");

    const QList<RankedRow> team = teamSales(f);
    EXPECT_EQ(team.at(0).detail, "3 RDV");
    EXPECT_EQ(team.at(0).bar, 0.0) << "a first member at 0 leaves every bar empty";
    EXPECT_EQ(products(f).at(0).chip, "1 vendu");
}

}  // namespace
