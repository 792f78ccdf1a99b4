#pragma once

#include "app/ui/statistics/ranked_rows.h"

#include <QList>
#include <qcoro/qcorotask.h>

class QWidget;

// The longer list behind a card's "see more": a plain dialog with the title, the rows as they
// were when it opened, ranked from 1, in a scrolling area 500 wide and 500 high, and one button
// that closes it. Completes when it closes.
QCoro::Task<> showStatsListDialog(QWidget* window, QString title, QList<RankedRow> rows);
