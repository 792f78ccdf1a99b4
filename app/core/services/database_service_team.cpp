// Adding, changing and removing team members; a removal also takes the member out of the
// salon's services.

#include "app/core/models/field_reader.h"
#include "app/core/services/database_service.h"

#include <algorithm>

using firestore::Array;
using firestore::DocumentReference;
using firestore::DocumentSnapshot;
using firestore::Firestore;
using firestore::Map;
using firestore::Transaction;
using firestore::Value;

namespace {

firestore::CollectionReference teamOf(const Firestore& db, const QString& salonId) {
    return db.collection(QStringLiteral("salons")).doc(salonId).collection(QStringLiteral("teamMembers"));
}

// Takes every element equal to one of `gone` out of the list under key, when there is one to
// take; an absent key counts as an empty list. Returns whether the service changed.
bool removeEntries(const FieldReader& reader, Map& service, const QString& key, const Array& gone) {
    const Value* stored = reader.value(key);
    if (!stored) return false;
    if (!stored->isArray()) reader.fail(key, QStringLiteral("is not a list"));
    Array kept = stored->toArray();
    const auto end = std::remove_if(kept.begin(), kept.end(), [&](const Value& entry) {
        return std::find(gone.begin(), gone.end(), entry) != gone.end();
    });
    if (end == kept.end()) return false;
    kept.erase(end, kept.end());
    service[key] = std::move(kept);
    return true;
}

}  // namespace

QCoro::Task<TeamMemberModel> DatabaseService::addTeamMember(TeamMemberModel member) const {
    QCoro::Task<DocumentReference> adding = teamOf(*m_db, member.salonId()).add(member.toMap());
    const DocumentReference added = co_await adding;
    TeamMemberModel::Fields fields = member.fields();
    fields.id = added.id();
    // The record handed back carries no slots and no photo, as a freshly added member shows.
    fields.unavailableSlots.clear();
    fields.photoUrl.reset();
    co_return TeamMemberModel(std::move(fields));
}

QCoro::Task<> DatabaseService::updateTeamMember(QString salonId, QString memberId, Map data) const {
    return teamOf(*m_db, salonId).doc(memberId).update(data);
}

QCoro::Task<> DatabaseService::deleteTeamMember(QString salonId, QString memberId) const {
    Firestore* db = m_db;  // the service may be gone before the transaction ends
    return db->runTransaction([db, salonId, memberId](Transaction& tx) -> QCoro::Task<> {
        const DocumentReference memberRef = teamOf(*db, salonId).doc(memberId);
        const DocumentReference salonRef = db->collection(QStringLiteral("salons")).doc(salonId);
        QCoro::Task<DocumentSnapshot> readingMember = tx.get(memberRef);
        const DocumentSnapshot member = co_await readingMember;
        if (!member.exists()) co_return;
        const QString name =
            FieldReader(member.data(), QStringLiteral("team member")).text(QStringLiteral("name")).trimmed();
        QCoro::Task<DocumentSnapshot> readingSalon = tx.get(salonRef);
        const DocumentSnapshot salon = co_await readingSalon;

        // Services name members in `assignedMembers` by name. `memberPriority` holds names too,
        // and older data holds member ids there: both go.
        const Array byName = name.isEmpty() ? Array{} : Array{Value(name)};
        Array byNameOrId = byName;
        byNameOrId.push_back(Value(memberId));

        bool changed = false;
        Array services;
        if (salon.exists()) {
            const FieldReader salonReader(salon.data(), QStringLiteral("salon"));
            for (const Map& service : salonReader.mapList(QStringLiteral("services"))) {
                const FieldReader reader(service, QStringLiteral("service"));
                Map copy = service;
                changed |= removeEntries(reader, copy, QStringLiteral("assignedMembers"), byName);
                changed |= removeEntries(reader, copy, QStringLiteral("memberPriority"), byNameOrId);
                services.push_back(std::move(copy));
            }
        }

        tx.remove(memberRef);
        if (changed) {
            const Map data{{QStringLiteral("services"), std::move(services)}};
            tx.update(salonRef, data);
        }
    });
}
