#pragma once

#include "platform/firestore/value.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// The salon's weekly opening hours, the map `workingHours` of its document: one entry per day,
// keyed by the French lower-case weekday name whatever the interface language, each holding
// `isOpen`, `open` and `close` ("09:00", the salon's wall-clock time). The booking reads the same
// map; keys other than the seven days belong to other programs and are left alone.
namespace OpeningHours {

struct Day {
    const char* key;       // "lundi"
    const char* labelKey;  // translation key of the day's name
};
// Monday first.
const std::array<Day, 7>& days();

struct DayHours {
    bool isOpen = false;
    QString open = QStringLiteral("09:00");
    QString close = QStringLiteral("18:00");

    bool operator==(const DayHours&) const = default;
};

// The day's hours as stored, with the defaults for what is absent or not of its type: a day
// without an entry is closed.
DayHours dayHours(const firestore::Map& workingHours, const QString& dayKey);

// "09:30" or "9:30" as minutes since midnight (hours 0 to 23, minutes 0 to 59); none otherwise.
std::optional<int> minutesOf(const QString& time);

// The times offered for opening and closing: every half hour from 06:00 to 23:30.
const QStringList& offeredTimes();
// The offered times, with current among them in its place when it is not one of them, so that a
// stored time is shown as it is.
QStringList timeChoices(const QString& current);

}  // namespace OpeningHours
