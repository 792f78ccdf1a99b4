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

QCoro::Task<> DatabaseService::updateTeamMemberLists(QString salonId, QString memberId, QList<ListEdit> edits) const {
    Firestore* db = m_db;
    return db->runTransaction([db, salonId, memberId, edits](Transaction& tx) -> QCoro::Task<> {
        const DocumentReference memberRef = teamOf(*db, salonId).doc(memberId);
        QCoro::Task<DocumentSnapshot> reading = tx.get(memberRef);
        const DocumentSnapshot member = co_await reading;
        if (!member.exists())
            throw async::CloudError(QStringLiteral("not-found"), QStringLiteral("no team member ") + memberId);
        const FieldReader reader(member.data(), QStringLiteral("team member"));
        Map data;
        for (const ListEdit& edit : edits) {
            // Entries of other types than text are kept as stored.
            const Value* stored = reader.value(edit.key);
            if (stored && !stored->isArray()) reader.fail(edit.key, QStringLiteral("is not a list"));
            Array list = stored ? stored->toArray() : Array{};
            const size_t before = list.size();
            Array gone;
            for (const QString& entry : edit.removed) gone.push_back(Value(entry));
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [&](const Value& v) { return std::find(gone.begin(), gone.end(), v) != gone.end(); }),
                       list.end());
            bool changed = list.size() != before;
            for (const QString& entry : edit.added) {
                if (std::find(list.begin(), list.end(), Value(entry)) != list.end()) continue;
                list.push_back(Value(entry));
                changed = true;
            }
            if (changed) data[edit.key] = std::move(list);
        }
        if (!data.empty()) tx.update(memberRef, data);
    });
}
