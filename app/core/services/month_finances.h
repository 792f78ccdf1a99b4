#pragma once

#include "app/core/models/charge_model.h"
#include "app/core/utils/finance_month.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

// What the finances screen shows of one month, read once: the revenue of the month's completed
// appointments and the month's charges, newest first.
struct MonthFinances {
    double revenue = 0.0;
    QList<ChargeModel> charges;
};

// Reads the salon's month: the revenue, then the first list of the month's charges. Fails with
// the first read that fails.
QCoro::Task<MonthFinances> loadMonthFinances(QString salonId, FinanceMonth month);
