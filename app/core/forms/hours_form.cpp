#include "app/core/forms/hours_form.h"

HoursForm::HoursForm(const firestore::Map& workingHours) {
    for (const OpeningHours::Day& day : OpeningHours::days())
        m_stored << OpeningHours::dayHours(workingHours, QString::fromLatin1(day.key));
    m_days = m_stored;
}

std::optional<int> HoursForm::dayClosingBeforeOpening() const {
    for (int i = 0; i < m_days.size(); ++i) {
        const OpeningHours::DayHours& day = m_days.at(i);
        if (!day.isOpen || day == m_stored.at(i)) continue;
        // A stored time of another form cannot be compared; it is kept as it is.
        const std::optional<int> open = OpeningHours::minutesOf(day.open);
        const std::optional<int> close = OpeningHours::minutesOf(day.close);
        if (open && close && *close <= *open) return i;
    }
    return std::nullopt;
}

firestore::Map HoursForm::changes() const {
    firestore::Map out;
    for (int i = 0; i < m_days.size(); ++i) {
        if (m_days.at(i) == m_stored.at(i)) continue;
        // A changed day is stored whole, so that it reads the same wherever defaults differ.
        const QString path = QStringLiteral("workingHours.") + QString::fromLatin1(OpeningHours::days().at(i).key) + u'.';
        out[path + QStringLiteral("isOpen")] = m_days.at(i).isOpen;
        out[path + QStringLiteral("open")] = m_days.at(i).open;
        out[path + QStringLiteral("close")] = m_days.at(i).close;
    }
    return out;
}
