#pragma once

#include "app/core/models/opening_hours.h"

#include <QList>
#include <optional>

// The opening-hours dialog's copy of the week, from the stored `workingHours` with the defaults
// for what is absent. A day switched off and on again keeps its times. Saving gives the changed
// days only, each with its three keys as dotted paths ("workingHours.lundi.open"), so that an
// untouched day, a day's other keys and the map's other keys keep what is stored at that moment.
class HoursForm {
public:
    explicit HoursForm(const firestore::Map& workingHours);

    // Monday first, as OpeningHours::days().
    const OpeningHours::DayHours& day(int index) const { return m_days.at(index); }
    void setOpen(int index, bool open) { m_days[index].isOpen = open; }
    void setOpenTime(int index, const QString& time) { m_days[index].open = time; }
    void setCloseTime(int index, const QString& time) { m_days[index].close = time; }

    // The first changed day that would be stored open while it closes at or before it opens:
    // the salon would show as open on a day where no hour can be booked, so the save is refused.
    // A day the owner did not change is left as stored.
    std::optional<int> dayClosingBeforeOpening() const;

    // The salon document's keys to update; empty when no day changed.
    firestore::Map changes() const;

private:
    QList<OpeningHours::DayHours> m_stored;
    QList<OpeningHours::DayHours> m_days;
};
