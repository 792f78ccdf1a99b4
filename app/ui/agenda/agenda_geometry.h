#pragma once

#include "app/core/models/appointment_model.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <optional>

// Where things stand on the agenda's time grid, in logical pixels: two pixels a minute, one row
// of 120 a hour, the first hour line 20 below the top, with the same room under the last row.
namespace agenda {

inline constexpr int kPixelsPerMinute = 2;
inline constexpr int kHourHeight = 60 * kPixelsPerMinute;
inline constexpr int kTopPadding = 20;
inline constexpr int kBottomPadding = 20;
inline constexpr int kTimeColumnWidth = 56;
inline constexpr int kHeaderHeight = 72;
inline constexpr int kMinColumnWidth = 280;
inline constexpr int kMinBlockHeight = 28;
inline constexpr int kBlockInset = 2;
inline constexpr int kMinutesPerDay = 24 * 60;

// The hours a day's grid shows: a row per hour from firstHour to lastHour, both included. Every
// day shows at least 08:00 to 20:00; a day with appointments outside that widens to hold them
// whole (until midnight at the latest), so none is left off the grid.
struct AgendaSpan {
    int firstHour = 8;
    int lastHour = 20;

    // The span that holds every appointment of a day's list.
    static AgendaSpan holding(const QList<AppointmentModel>& day);

    int rows() const { return lastHour - firstHour + 1; }
    int firstMinute() const { return firstHour * 60; }
    // The end of the last row.
    int endMinute() const { return (lastHour + 1) * 60; }
    bool operator==(const AgendaSpan&) const = default;
};

// The minute of the day of an appointment's start: its stored UTC fields are the salon's wall clock.
int minuteOfDay(const QDateTime& wallClock);
// The minutes a block takes on the grid: its duration, but never less than its least height nor
// more than a day.
int drawnMinutes(int durationMinutes);

// The vertical position of a minute of the day on the grid.
int yOfMinute(int minute, const AgendaSpan& span);
int gridHeight(const AgendaSpan& span);
int blockHeight(int durationMinutes);

// The width of one column: the columns share the width the grid really has, but none is
// narrower than the least width (the grid then scrolls sideways).
double columnWidth(int availableWidth, int columns);

// Where the current-time line stands: on the selected date when it is the device's today, at the
// device's time, while that time lies on the grid; nothing otherwise.
std::optional<int> markerY(const QDateTime& deviceNow, const QDate& selected, const AgendaSpan& span);

}  // namespace agenda
