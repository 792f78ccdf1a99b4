#include "app/core/services/live_appointments.h"

#include "app/core/models/field_reader.h"

#include <QHash>

namespace {

struct Contact {
    std::optional<QString> name;
    std::optional<QString> phone;
    std::optional<QString> token;
};

// Shared by every list of the process: an appointment's contact, by appointment id, and the name
// and phone last read for a registered client, by client id.
QHash<QString, Contact>& contactsByAppointment() {
    static QHash<QString, Contact> contacts;
    return contacts;
}
QHash<QString, Contact>& contactsByClient() {
    static QHash<QString, Contact> contacts;
    return contacts;
}

// A client id that names a registered user: not empty and not a desk booking's "walk-in".
bool isUserId(const QString& clientId) { return !clientId.isEmpty() && clientId != kWalkInClientId; }

// One path built in one block: a year's list names thousands of contacts.
firestore::DocumentReference contactOf(firestore::Firestore& db, const QString& appointmentId) {
    static constexpr QStringView before(u"appointments/"), after(u"/private/contact");
    QString path;
    path.reserve(before.size() + appointmentId.size() + after.size());
    path.append(before).append(appointmentId).append(after);
    return db.doc(path);
}

// The details of a contact document; throws for a value of the wrong type.
Contact contactIn(const firestore::DocumentSnapshot& doc) {
    const FieldReader reader(doc, QStringLiteral("contact"));
    return {reader.optionalText(QStringLiteral("clientName")), reader.optionalText(QStringLiteral("clientPhone")),
            reader.optionalText(QStringLiteral("managementToken"))};
}

// The details given with a value replace the appointment's; the others stay.
void join(AppointmentModel::Fields& a, const Contact& c, bool withToken) {
    if (c.name) a.clientName = c.name;
    if (c.phone) a.clientPhone = c.phone;
    if (withToken && c.token) a.managementToken = c.token;
}

}  // namespace

LiveAppointments::LiveAppointments(firestore::Firestore& db) : m_db(db), m_live(RowOrder<AppointmentModel>::reversedQuery()) {}

void LiveAppointments::forgetContacts() {
    contactsByAppointment().clear();
    contactsByClient().clear();
}

bool LiveAppointments::joinKnownContact(AppointmentModel::Fields& a) {
    if (a.clientName || a.clientPhone) return true;
    if (const auto own = contactsByAppointment().constFind(a.id); own != contactsByAppointment().constEnd()) {
        join(a, *own, true);
        return true;
    }
    if (isUserId(a.clientId)) {
        // The appointment's own management token is not read for it.
        const auto client = contactsByClient().constFind(a.clientId);
        if (client != contactsByClient().constEnd()) {
            join(a, *client, false);
            return true;
        }
    }
    return false;
}

QCoro::Task<LiveList<AppointmentModel>> LiveAppointments::next(firestore::QuerySnapshot snapshot) {
    // The new versions in the order of the changes, which is the order the list reads them in.
    const auto changes = snapshot.docChanges();
    std::vector<Reading> readings;
    std::vector<size_t> waiting;
    readings.reserve(changes.size());
    for (const firestore::DocumentChange& c : changes) {
        if (c.type() == firestore::ChangeType::Removed) continue;
        try {
            std::shared_ptr<AppointmentModel::Fields> a = AppointmentModel::readFields(c.doc());
            if (!joinKnownContact(*a)) waiting.push_back(readings.size());
            readings.emplace_back(std::move(a));
        } catch (const std::exception& e) {
            readings.emplace_back(async::asCloudError(e));
        }
    }
    if (!waiting.empty()) {
        QCoro::Task<> reading = readContacts(readings, waiting);
        co_await reading;
    }
    size_t at = 0;
    m_live.apply(snapshot, [&](const firestore::DocumentSnapshot&) {
        Reading& r = readings[at++];
        if (const auto* error = std::get_if<async::CloudError>(&r)) throw *error;
        return AppointmentModel(std::move(std::get<std::shared_ptr<AppointmentModel::Fields>>(r)));
    });
    co_return m_live.take();
}

QCoro::Task<> LiveAppointments::readContacts(std::vector<Reading>& readings, const std::vector<size_t>& waiting) {
    std::vector<firestore::DocumentReference> refs;
    refs.reserve(waiting.size());
    for (size_t at : waiting) refs.push_back(contactOf(m_db, std::get<std::shared_ptr<AppointmentModel::Fields>>(readings[at])->id));
    std::vector<std::optional<firestore::DocumentSnapshot>> read(refs.size());
    bool together = true;
    try {
        QCoro::Task<std::vector<firestore::DocumentSnapshot>> reading = m_db.getAll(refs);
        const std::vector<firestore::DocumentSnapshot> all = co_await reading;
        for (size_t i = 0; i < all.size(); ++i) read[i] = all[i];
    } catch (const std::exception&) {
        together = false;
    }
    // One refused read fails the whole call: then each is read alone, so that only that one is lost.
    for (size_t i = 0; !together && i < refs.size(); ++i) {
        try {
            QCoro::Task<firestore::DocumentSnapshot> readingOne = refs[i].get();
            read[i] = co_await readingOne;
        } catch (const std::exception&) {
        }
    }
    contactsByAppointment().reserve(contactsByAppointment().size() + qsizetype(refs.size()));
    for (size_t i = 0; i < refs.size(); ++i) {
        if (!read[i] || !read[i]->exists()) continue;
        AppointmentModel::Fields& a = *std::get<std::shared_ptr<AppointmentModel::Fields>>(readings[waiting[i]]);
        try {
            const Contact contact = contactIn(*read[i]);
            contactsByAppointment().insert(a.id, contact);
            if (isUserId(a.clientId)) contactsByClient().insert(a.clientId, {contact.name, contact.phone, std::nullopt});
            join(a, contact, true);
        } catch (const std::exception&) {
            // A value of the wrong type: the appointment stays without details.
        }
    }
}
