/*
 * Turns times and durations into pixels on the agenda's grid. Vertical positions rest on one
 * AgendaSpan: holding finds the hours a day needs, and yOfMinute, gridHeight and markerY must be
 * given that same span, or blocks, lines and marker drift apart. Nothing here keeps state.
 */
#include "app/ui/agenda/agenda_geometry.h"

#include <algorithm>

namespace agenda {

AgendaSpan AgendaSpan::holding(const QList<AppointmentModel>& day) {
    AgendaSpan span;
    for (const AppointmentModel& a : day) {
        const int start = minuteOfDay(a.dateTime());
        // A block runs on past midnight only as far as the day's last row.
        const int end = start + std::min(kMinutesPerDay - start, drawnMinutes(a.durationMinutes()));
        span.firstHour = std::min(span.firstHour, start / 60);
        // The last row is the one the end falls in, and an end on the hour opens no new row: 21:00
        // is minute 1260 and gives 20, while 21:01 gives 21.
        span.lastHour = std::max(span.lastHour, (end + 59) / 60 - 1);
    }
    return span;
}

int minuteOfDay(const QDateTime& wallClock) {
    const QTime time = wallClock.toUTC().time();
    return time.hour() * 60 + time.minute();
}

int drawnMinutes(int durationMinutes) {
    // The floor is 28 / 2 = 14 minutes, so a duration of 5, of zero or below it is drawn as 14.
    return std::clamp(durationMinutes, kMinBlockHeight / kPixelsPerMinute, kMinutesPerDay);
}

int yOfMinute(int minute, const AgendaSpan& span) {
    return kTopPadding + (minute - span.firstMinute()) * kPixelsPerMinute;
}

int gridHeight(const AgendaSpan& span) { return kTopPadding + span.rows() * kHourHeight + kBottomPadding; }

int blockHeight(int durationMinutes) { return drawnMinutes(durationMinutes) * kPixelsPerMinute; }

double columnWidth(int availableWidth, int columns) {
    return std::max(double(kMinColumnWidth), double(availableWidth) / std::max(columns, 1));
}

std::optional<int> markerY(const QDateTime& deviceNow, const QDate& selected, const AgendaSpan& span) {
    const QDateTime local = deviceNow.toLocalTime();
    if (local.date() != selected) return std::nullopt;
    const int minute = local.time().hour() * 60 + local.time().minute();
    if (minute < span.firstMinute() || minute > span.endMinute()) return std::nullopt;
    return yOfMinute(minute, span);
}

}  // namespace agenda
