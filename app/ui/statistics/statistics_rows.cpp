/*
 * Turns each list of the figures into rows, one for one and in the order given, so any ranking has
 * to be done before. Where a list has bars, barFill gets each entry's value together with that of
 * the first entry, which is therefore the measure for all. Words and amounts are put into the rows
 * as finished text, so rows have to be built again when the language or the currency changes.
 */
#include "app/ui/statistics/statistics_rows.h"

#include "app/core/services/translate.h"
#include "app/core/utils/bidi_text.h"
#include "app/core/utils/currency_helper.h"

#include <cmath>

namespace statistics_rows {

namespace {
constexpr QColor kServiceBar{0x55, 0x81, 0x48};
constexpr QColor kVisitsChip{0x16, 0xA3, 0x4A};
constexpr QColor kTeamBar{0x63, 0x66, 0xF1};  // indigo
constexpr QColor kProducts{0x93, 0x33, 0xEA};  // purple

QString times(int n) { return QString::number(n) + u'x'; }
}  // namespace

QString countText(const char* oneKey, const char* manyKey, qint64 n) {
    return i18n::tr(n > 1 ? manyKey : oneKey, {{"n", QString::number(n)}});
}

// Rounding comes before formatting because number() alone may turn a half downwards: 4.25 becomes
// 42.5, then 43, then "4.3". The fixed format keeps the decimal of a whole rating, as in "4.0".
QString ratingText(double rating) { return QString::number(std::round(rating * 10) / 10, 'f', 1); }

// Only an absent name is replaced; one that is present but empty is returned as it is.
QString clientName(const ClientFigure& client) { return client.name ? *client.name : i18n::tr("common_client"); }

// The bar follows the number of times a service was given, not the revenue printed at the end of
// the row, so a longer bar can stand beside a smaller amount.
QList<RankedRow> services(const StatisticsFigures& f) {
    QList<RankedRow> rows;
    // first() needs a list with entries; for an empty one the 0 is never used, since the loop
    // makes no pass.
    const double first = f.services.isEmpty() ? 0 : f.services.first().count;
    for (const ServiceFigure& s : f.services)
        rows << RankedRow{.key = s.name,
                          .title = s.name,
                          .detail = times(s.count),
                          .amount = CurrencyHelper::format(s.revenue, f.currency),
                          .bar = barFill(s.count, first),
                          .barColour = kServiceBar};
    return rows;
}

// Rows are keyed by the client's key and not by the title, because clients without a name all show
// the same word.
QList<RankedRow> newClients(const StatisticsFigures& f) {
    QList<RankedRow> rows;
    for (const ClientFigure& c : f.newClients)
        rows << RankedRow{.key = c.key, .lead = RankedRow::Lead::newMark, .title = clientName(c)};
    return rows;
}

QList<RankedRow> topClients(const StatisticsFigures& f) {
    QList<RankedRow> rows;
    for (const ClientFigure& c : f.topClients)
        rows << RankedRow{.key = c.key,
                          .lead = RankedRow::Lead::avatar,
                          .title = clientName(c),
                          .subtitle = countText(i18n::key("stats_n_visits_one"), i18n::key("stats_n_visits"), c.visits),
                          .amount = CurrencyHelper::format(c.spend, f.currency)};
    return rows;
}

// The reverse of topClients: here the visits stand out in the chip and the money moves to the
// subtitle, so the row has no amount at its end.
QList<RankedRow> recurringClients(const StatisticsFigures& f) {
    QList<RankedRow> rows;
    for (const ClientFigure& c : f.recurringClients)
        rows << RankedRow{.key = c.key,
                          .lead = RankedRow::Lead::avatar,
                          .title = clientName(c),
                          // The amount keeps its order ("370 MAD") before a word of either direction.
                          .subtitle = bidi::isolateLtr(CurrencyHelper::format(c.spend, f.currency)) + u' ' +
                                      i18n::tr("stats_spent"),
                          .chip = times(c.visits),
                          .chipColour = kVisitsChip};
    return rows;
}

// Bars compare revenue here, the same value as the amount shown, while services and products
// compare how many.
QList<RankedRow> teamSales(const StatisticsFigures& f) {
    QList<RankedRow> rows;
    const double first = f.teamSales.isEmpty() ? 0 : f.teamSales.first().revenue;
    for (const MemberFigure& m : f.teamSales)
        rows << RankedRow{.key = m.name,
                          .lead = RankedRow::Lead::avatar,
                          .title = m.name,
                          .detail = QString::number(m.count) + u' ' + i18n::tr("stats_rdv"),
                          .amount = CurrencyHelper::format(m.revenue, f.currency),
                          .bar = barFill(m.revenue, first),
                          .barColour = kTeamBar};
    return rows;
}

// The chip carries the quantity, which also sets the bar, and both share one colour. The
// initialisers must keep the field order of RankedRow; fields left out keep their defaults, so
// these rows have no lead.
QList<RankedRow> products(const StatisticsFigures& f) {
    QList<RankedRow> rows;
    const double first = f.products.isEmpty() ? 0 : f.products.first().quantity;
    for (const ProductFigure& p : f.products)
        rows << RankedRow{.key = p.name,
                          .title = p.name,
                          .chip = countText(i18n::key("stats_n_sold_one"), i18n::key("stats_n_sold"), p.quantity),
                          .chipColour = kProducts,
                          .amount = CurrencyHelper::format(p.revenue, f.currency),
                          .bar = barFill(p.quantity, first),
                          .barColour = kProducts};
    return rows;
}

}  // namespace statistics_rows
