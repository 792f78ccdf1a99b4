// The team: members, the services they perform and their days off.
#include "tools/corvane-admin/demo_builder.h"

#include "app/core/models/team_member_model.h"
#include "app/core/utils/hash_pin.h"

namespace admin {

namespace {

// Who performs which categories; the first name is preferred. A member without categories has
// no assigned services and so performs every one.
struct MemberSpec {
    const char* name;
    const char* phone;
    QStringList categories;
};
const MemberSpec kMembers[] = {
    {"Salma", "+212661234501", {"Coiffure", "Coloration", "Soin capillaire"}},
    {"Imane", "+212661234502", {"Coiffure", "Coloration", "Maquillage", "Visage"}},
    {"Khadija", "+212661234503", {"Ongles", "Cils & Sourcils", "Épilation"}},
    {"Nora", "+212661234504", {"Ongles", "Visage", "Massage", "Épilation", "Cils & Sourcils"}},
    {"Yasmine", "+212661234505", {}},
};

}  // namespace

QStringList DemoBuilder::specialistsOf(const QString& category) const {
    QStringList names;
    for (const MemberSpec& m : kMembers)
        if (m.categories.contains(category)) names << QString::fromUtf8(m.name);
    return names;
}

QStringList DemoBuilder::membersFor(const QString& category) const {
    QStringList names = specialistsOf(category);
    for (const MemberSpec& m : kMembers)
        if (m.categories.isEmpty()) names << QString::fromUtf8(m.name);
    return names;
}

void DemoBuilder::addTeam() {
    for (const MemberSpec& spec : kMembers) {
        TeamMemberModel::Fields f;
        f.salonId = salonId();
        f.name = QString::fromUtf8(spec.name);
        f.phone = QString::fromUtf8(spec.phone);
        f.createdAt = RecordTime(m_now.addDays(-between(90, 400)));
        for (const DemoServiceSpec& s : demoServices())
            if (spec.categories.contains(QString::fromUtf8(s.category)))
                f.assignedServiceNames << QString::fromUtf8(s.name);
        if (chance(0.5)) f.unavailableDates << m_now.date().addDays(between(1, 25)).toString(Qt::ISODate);
        if (&spec == &kMembers[0]) {
            // The manager, with a PIN nobody was told (drawn apart, so the demo's other draws
            // stay as they were) and a day off soon.
            f.role = QString(TeamRole::gerant);
            std::random_device device;
            f.pinHash = hashPin(QStringLiteral("%1").arg(std::uniform_int_distribution<int>(0, 999999)(device), 6, 10,
                                                          QLatin1Char('0')));
            const QString soon = m_now.date().addDays(3).toString(Qt::ISODate);
            if (!f.unavailableDates.contains(soon)) f.unavailableDates << soon;
        }
        const QString id = m_newId();
        m_memberIds[f.name] = id;
        write("team members", "salons/" + salonId() + "/teamMembers/" + id, TeamMemberModel(f).toMap());
    }
}
}  // namespace admin
