/*
 * Chooses the wording for a visit's age, testing the ranges so that each return can rely on the
 * ones above it.
 */
#include "app/ui/clients/visit_date.h"

#include "app/core/services/translate.h"

QString visitDateText(const QDateTime& date, const QDateTime& now) {
    constexpr qint64 kDayMs = 24 * 60 * 60 * 1000;
    const qint64 days = std::max<qint64>(0, date.msecsTo(now) / kDayMs);
    if (days == 0) return i18n::tr("common_today");
    if (days == 1) return i18n::tr("common_yesterday");
    if (days >= 30) return date.toLocalTime().toString(QStringLiteral("dd/MM/yyyy"));
    // Whole weeks, rounded down: 20 days give 20 / 7 = 2.
    if (days >= 7) return i18n::tr("common_weeks_ago", {{"count", QString::number(days / 7)}});
    return i18n::tr("common_days_ago", {{"count", QString::number(days)}});
}
