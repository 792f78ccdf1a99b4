#pragma once

#include "app/core/utils/statistics_figures.h"
#include "app/ui/statistics/ranked_rows.h"

#include <QList>
#include <QString>

// The rows and texts of the statistics page, from its figures, in the language shown: every
// entry of each ranked list, amounts in the figures' currency.
namespace statistics_rows {

// The text of a count with its number as {n}: the singular form for one or less, the plural above.
QString countText(const char* oneKey, const char* manyKey, qint64 n);
// The salon's rating with one decimal, halves away from zero ("4.5" for 4.46, "4.3" for 4.25).
QString ratingText(double rating);
// The client's name, or the word for a client without one.
QString clientName(const ClientFigure& client);

QList<RankedRow> services(const StatisticsFigures& f);
QList<RankedRow> newClients(const StatisticsFigures& f);
QList<RankedRow> topClients(const StatisticsFigures& f);
QList<RankedRow> recurringClients(const StatisticsFigures& f);
QList<RankedRow> teamSales(const StatisticsFigures& f);
QList<RankedRow> products(const StatisticsFigures& f);

}  // namespace statistics_rows
