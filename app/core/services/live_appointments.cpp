#include "app/core/services/live_appointments.h"

#include "app/core/models/field_reader.h"
#include "app/core/services/contact_cache.h"
#include "platform/async/slices.h"
#include "platform/firestore/prefetch.h"

namespace {

// Results of this many changes or more are read on several threads: a year's list on opening.
constexpr size_t kSlice = 512;

// A client id that names a registered user: not empty and not a desk booking's "walk-in".
bool isUserId(const QString& clientId) { return !clientId.isEmpty() && clientId != kWalkInClientId; }

// One path built in one block: a year's list names thousands of contacts.
QString contactPath(const QString& appointmentId) {
    static constexpr QStringView before(u"appointments/"), after(u"/private/contact");
    QString path;
    path.reserve(before.size() + appointmentId.size() + after.size());
    path.append(before).append(appointmentId).append(after);
    return path;
}

// The details of a contact document; throws for a value of the wrong type.
AppointmentContactPtr contactIn(const firestore::DocumentSnapshot& doc) {
    const FieldReader reader(doc, QStringLiteral("contact"));
    return std::make_shared<const AppointmentContact>(AppointmentContact{reader.optionalText(QStringLiteral("clientName")),
                                                                         reader.optionalText(QStringLiteral("clientPhone")),
                                                                         reader.optionalText(QStringLiteral("managementToken"))});
}

// The details given with a value replace the appointment's; the others stay.
void join(AppointmentModel::Fields& a, const AppointmentContact& c, bool withToken) {
    if (c.name) a.clientName = c.name;
    if (c.phone) a.clientPhone = c.phone;
    if (withToken && c.token) a.managementToken = c.token;
}

}  // namespace

LiveAppointments::LiveAppointments(firestore::Firestore& db) : m_db(db), m_live(RowOrder<AppointmentModel>::reversedQuery()) {}

void LiveAppointments::forgetContacts() { ContactCache::instance().clear(); }

bool LiveAppointments::joinKnownContact(AppointmentModel::Fields& a) {
    if (a.clientName || a.clientPhone) return true;
    const ContactCache& cache = ContactCache::instance();
    if (const AppointmentContactPtr own = cache.ofAppointment(a.id)) {
        join(a, *own, true);
        return true;
    }
    if (!isUserId(a.clientId)) return false;
    // The appointment's own management token is not read for it.
    const AppointmentContactPtr client = cache.ofClient(a.clientId);
    if (client) join(a, *client, false);
    return client != nullptr;
}

QCoro::Task<LiveList<AppointmentModel>> LiveAppointments::next(firestore::QuerySnapshot snapshot) {
    // The new versions in the order of the changes, which is the order the list reads them in.
    std::vector<const firestore::DocumentSnapshot*> docs;
    for (const firestore::DocumentChange& c : snapshot.docChanges()) {
        if (c.type() != firestore::ChangeType::Removed) docs.push_back(&c.doc());
    }
    // Each reading touches its own items alone, and the contact cache is only read meanwhile.
    std::vector<Reading> readings(docs.size());
    // The paths of the contacts to be read; null for the other appointments.
    std::vector<QString> contacts(docs.size());
    async::runInSlices(docs.size(), kSlice, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            try {
                std::shared_ptr<AppointmentModel::Fields> a = AppointmentModel::readFields(*docs[i]);
                if (!joinKnownContact(*a)) contacts[i] = contactPath(a->id);
                readings[i] = std::move(a);
            } catch (const std::exception& e) {
                readings[i] = async::asCloudError(e);
            }
        }
    });
    std::vector<size_t> waiting;
    std::vector<QString> paths;
    for (size_t i = 0; i < contacts.size(); ++i) {
        if (contacts[i].isNull()) continue;
        waiting.push_back(i);
        paths.push_back(std::move(contacts[i]));
    }
    if (!waiting.empty()) {
        QCoro::Task<> reading = readContacts(readings, waiting, std::move(paths));
        co_await reading;
    }
    size_t at = 0;
    m_live.apply(snapshot, [&](const firestore::DocumentSnapshot&) {
        // The fields were made on other threads: their lines are asked for a few records ahead.
        if (at + firestore::kPrefetchAhead < readings.size()) {
            if (const auto* ahead = std::get_if<std::shared_ptr<AppointmentModel::Fields>>(&readings[at + firestore::kPrefetchAhead])) {
                firestore::prefetchShare(*ahead);
            }
        }
        Reading& r = readings[at++];
        if (const auto* error = std::get_if<async::CloudError>(&r)) throw *error;
        return AppointmentModel(std::move(std::get<std::shared_ptr<AppointmentModel::Fields>>(r)));
    });
    co_return m_live.take();
}

QCoro::Task<> LiveAppointments::readContacts(std::vector<Reading>& readings, const std::vector<size_t>& waiting,
                                             std::vector<QString> paths) {
    // A snapshot left empty reads as a missing contact.
    std::vector<firestore::DocumentSnapshot> read;
    bool together = true;
    try {
        QCoro::Task<std::vector<firestore::DocumentSnapshot>> reading = m_db.getAll(std::move(paths));
        read = co_await reading;
    } catch (const std::exception&) {
        together = false;
        read.resize(waiting.size());
    }
    // One refused read fails the whole call: then each is read alone, so that only that one is lost.
    for (size_t i = 0; !together && i < waiting.size(); ++i) {
        try {
            const QString& id = std::get<std::shared_ptr<AppointmentModel::Fields>>(readings[waiting[i]])->id;
            QCoro::Task<firestore::DocumentSnapshot> readingOne = m_db.doc(contactPath(id)).get();
            read[i] = co_await readingOne;
        } catch (const std::exception&) {
        }
    }
    std::vector<ContactCache::Read> remembered(waiting.size());
    async::runInSlices(waiting.size(), kSlice, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            if (!read[i].exists()) continue;
            AppointmentModel::Fields& a = *std::get<std::shared_ptr<AppointmentModel::Fields>>(readings[waiting[i]]);
            try {
                const AppointmentContactPtr contact = contactIn(read[i]);
                join(a, *contact, true);
                remembered[i] = {a.id, isUserId(a.clientId) ? a.clientId : QString(), contact};
            } catch (const std::exception&) {
                // A value of the wrong type: the appointment stays without details.
            }
        }
    });
    ContactCache::instance().remember(std::move(remembered));
}
