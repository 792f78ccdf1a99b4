#include "app/core/services/live_appointments.h"

#include "app/core/models/field_reader.h"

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

// One path built at once: a year's list names thousands of contacts.
firestore::DocumentReference contactOf(firestore::Firestore& db, const QString& appointmentId) {
    return db.doc(QStringLiteral("appointments/") + appointmentId + QStringLiteral("/private/contact"));
}

// The details of a contact document; throws for a value of the wrong type.
Contact contactIn(const firestore::DocumentSnapshot& doc) {
    const FieldReader reader(doc.data(), QStringLiteral("contact"));
    return {reader.optionalText(QStringLiteral("clientName")), reader.optionalText(QStringLiteral("clientPhone")),
            reader.optionalText(QStringLiteral("managementToken"))};
}

}  // namespace

LiveAppointments::LiveAppointments(firestore::Firestore& db)
    : m_db(db),
      m_live(RowOrder<AppointmentModel>::reversedQuery(), [this](const firestore::DocumentSnapshot& doc) {
          AppointmentModel a = AppointmentModel::fromFirestore(doc);
          if (auto known = withKnownContact(a)) return *known;
          m_waiting.insert(a.id(), a);
          return a;
      }) {}

void LiveAppointments::forgetContacts() {
    contactsByAppointment().clear();
    contactsByClient().clear();
}

std::optional<AppointmentModel> LiveAppointments::withKnownContact(const AppointmentModel& a) const {
    if (a.clientName() || a.clientPhone()) return a;
    if (const auto own = contactsByAppointment().constFind(a.id()); own != contactsByAppointment().constEnd()) {
        return a.copyWith(own->name, own->phone, own->token);
    }
    if (isUserId(a.clientId())) {
        // The appointment's own management token is not read for it.
        const auto client = contactsByClient().constFind(a.clientId());
        if (client != contactsByClient().constEnd()) return a.copyWith(client->name, client->phone);
    }
    return std::nullopt;
}

QCoro::Task<LiveList<AppointmentModel>> LiveAppointments::next(firestore::QuerySnapshot snapshot) {
    m_waiting.clear();
    m_waiting.reserve(qsizetype(snapshot.docChanges().size()));
    m_live.apply(snapshot);
    if (!m_waiting.isEmpty()) {
        QCoro::Task<> reading = readContacts(std::exchange(m_waiting, {}));
        co_await reading;
    }
    co_return m_live.take();
}

QCoro::Task<> LiveAppointments::readContacts(QHash<QString, AppointmentModel> waiting) {
    std::vector<AppointmentModel> appointments;
    std::vector<firestore::DocumentReference> refs;
    appointments.reserve(size_t(waiting.size()));
    refs.reserve(size_t(waiting.size()));
    for (const AppointmentModel& a : std::as_const(waiting)) {
        appointments.push_back(a);
        refs.push_back(contactOf(m_db, a.id()));
    }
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
    QHash<QString, AppointmentModel> joined;
    joined.reserve(qsizetype(refs.size()));
    contactsByAppointment().reserve(contactsByAppointment().size() + qsizetype(refs.size()));
    for (size_t i = 0; i < refs.size(); ++i) {
        if (!read[i] || !read[i]->exists()) continue;
        const AppointmentModel& a = appointments[i];
        try {
            const Contact contact = contactIn(*read[i]);
            contactsByAppointment().insert(a.id(), contact);
            if (isUserId(a.clientId())) contactsByClient().insert(a.clientId(), {contact.name, contact.phone, std::nullopt});
            joined.insert(a.id(), a.copyWith(contact.name, contact.phone, contact.token));
        } catch (const std::exception&) {
            // A value of the wrong type: the appointment stays without details.
        }
    }
    m_live.replace(joined);
}
