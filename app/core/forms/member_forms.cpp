/*
 * Builds a new member record from the dialog's fields, and for a stored member works out which
 * list entries were added and removed. The edit form keeps the lists as they were when it was
 * built and compares the current ones with them, so its save sends differences and not whole
 * lists.
 */
#include "app/core/forms/member_forms.h"

#include "app/core/utils/hash_pin.h"

#include <algorithm>

namespace {

// Compares with '0' to '9' because QChar::isDigit() would also accept the digits of other scripts.
bool isSixDigits(const QString& pin) {
    return pin.size() == 6 && std::all_of(pin.begin(), pin.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Entries of the first list absent from the second, repeats once: [a, a, b] against [b] gives [a].
QStringList missingFrom(const QStringList& from, const QStringList& in) {
    QStringList out;
    for (const QString& entry : from)
        if (!in.contains(entry) && !out.contains(entry)) out << entry;
    return out;
}

}  // namespace

NewMemberForm::Outcome NewMemberForm::save(const QString& salonId, const QDateTime& now) const {
    Outcome outcome;
    const QString trimmed = name.trimmed();
    // A blank name leaves the default outcome, whose kind is ignored and whose messageKey is null.
    if (trimmed.isEmpty()) return outcome;
    if (isManager() && !isSixDigits(pin)) {
        outcome.kind = Outcome::Kind::invalid;
        outcome.messageKey = "team_pin_invalid";
        return outcome;
    }
    TeamMemberModel::Fields fields;
    fields.salonId = salonId;
    fields.name = trimmed;
    fields.role = isManager() ? QString(TeamRole::gerant) : QString(TeamRole::member);
    fields.pinHash = isManager() ? hashPin(pin) : QString();
    fields.isActive = true;
    fields.createdAt = now;
    fields.assignedServiceNames = services.selected();
    outcome.kind = Outcome::Kind::ready;
    outcome.member = TeamMemberModel(std::move(fields));
    return outcome;
}

MemberEditForm::MemberEditForm(const TeamMemberModel& member, const QList<firestore::Map>& salonServices)
    : services(salonServices, member.assignedServiceNames()), m_storedServices(member.assignedServiceNames()),
      m_storedDates(member.unavailableDates()), m_dates(member.unavailableDates()) {}

QStringList MemberEditForm::unavailableDates() const {
    QStringList sorted = m_dates;
    // Year-first, zero-padded days sort as text in date order.
    sorted.sort();
    return sorted;
}

void MemberEditForm::addUnavailableDate(const QDate& date) {
    const QString day = date.toString(QStringLiteral("yyyy-MM-dd"));
    // An invalid date gives an empty text, which must not enter the list; a day already there is
    // not repeated.
    if (date.isValid() && !m_dates.contains(day)) m_dates << day;
}

void MemberEditForm::removeUnavailableDate(const QString& day) { m_dates.removeAll(day); }

QList<DatabaseService::ListEdit> MemberEditForm::changes() const {
    QList<DatabaseService::ListEdit> edits;
    const auto edit = [&edits](const char* key, const QStringList& stored, const QStringList& now) {
        // Stored [a, b] and now [b, c] give removed [a] and added [c]. A mere change of order
        // gives no edit.
        DatabaseService::ListEdit e{QString::fromLatin1(key), missingFrom(stored, now), missingFrom(now, stored)};
        if (!e.removed.isEmpty() || !e.added.isEmpty()) edits << e;
    };
    edit("assignedServiceNames", m_storedServices, services.selected());
    edit("unavailableDates", m_storedDates, m_dates);
    return edits;
}
