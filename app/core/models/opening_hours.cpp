/*
 * Reads a day's opening hours from the stored map and handles the clock times an editor offers for
 * them. The two static lists are built on first use and then shared by reference. timeChoices
 * extends a copy of offeredTimes, whose zero-padded texts sort in time order.
 */
#include "app/core/models/opening_hours.h"

#include "app/core/services/translate.h"

#include <QRegularExpression>

#include <algorithm>

namespace OpeningHours {

const std::array<Day, 7>& days() {
    static const std::array<Day, 7> all{{
        {"lundi", i18n::key("day_monday")},
        {"mardi", i18n::key("day_tuesday")},
        {"mercredi", i18n::key("day_wednesday")},
        {"jeudi", i18n::key("day_thursday")},
        {"vendredi", i18n::key("day_friday")},
        {"samedi", i18n::key("day_saturday")},
        {"dimanche", i18n::key("day_sunday")},
    }};
    return all;
}

DayHours dayHours(const firestore::Map& workingHours, const QString& dayKey) {
    DayHours hours;
    const auto entry = workingHours.find(dayKey);
    // An entry that is not a map counts as no entry, so the day keeps the defaults and is closed.
    if (entry == workingHours.end() || !entry->second.isMap()) return hours;
    const firestore::Map& day = entry->second.toMap();
    const auto read = [&day](const char* key) -> const firestore::Value* {
        const auto it = day.find(QString::fromLatin1(key));
        return it == day.end() ? nullptr : &it->second;
    };
    // Each key is checked alone: a wrongly typed `open` keeps 09:00 while a good `close` beside it
    // is still taken.
    if (const firestore::Value* v = read("isOpen"); v && v->isBool()) hours.isOpen = v->toBool();
    if (const firestore::Value* v = read("open"); v && v->isString()) hours.open = v->toString();
    if (const firestore::Value* v = read("close"); v && v->isString()) hours.close = v->toString();
    return hours;
}

std::optional<int> minutesOf(const QString& time) {
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2}):(\\d{2})$"));
    const QRegularExpressionMatch m = form.match(time.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    const int h = m.captured(1).toInt();
    const int min = m.captured(2).toInt();
    // The pattern limits only the number of digits, so 24:00 and 12:75 match it and are turned
    // away here. For 9:30 the result is 9 * 60 + 30 = 570.
    if (h > 23 || min > 59) return std::nullopt;
    return h * 60 + min;
}

const QStringList& offeredTimes() {
    static const QStringList times = [] {
        QStringList out;
        // Runs from minute 360 to 1410, which gives 36 times; 1440 is excluded, so no 24:00
        // appears.
        for (int minutes = 6 * 60; minutes < 24 * 60; minutes += 30)
            out << QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
        return out;
    }();
    return times;
}

QStringList timeChoices(const QString& current) {
    QStringList choices = offeredTimes();
    if (choices.contains(current)) return choices;
    // The search compares texts, not minutes, and so relies on two-digit hours: 09:15 lands
    // between 09:00 and 09:30.
    choices.insert(std::lower_bound(choices.begin(), choices.end(), current), current);
    return choices;
}

}  // namespace OpeningHours
