/*
 * Turns reads and writes of salons, appointments and users into streams and tasks over one
 * database client. Live reads convert each snapshot into models, and appointment ranges pass
 * through a LiveAppointments made for the subscription. One-shot tasks build their request, wait
 * for it and convert the answer. Client details come from a cache shared by the process, in which
 * callers asking for the same id wait on a single read until clearUserCache() drops it. That cache
 * has no lock, so its callers must not run at the same time on several threads.
 */
#include "app/core/services/database_service.h"

#include "app/core/models/field_reader.h"
#include "app/core/services/live_appointments.h"
#include "app/core/utils/money_total.h"
#include "platform/async/detach.h"

#include <QHash>
#include <algorithm>
#include <coroutine>
#include <memory>
#include <vector>

using firestore::Firestore;
using firestore::Map;
using firestore::Op;
using firestore::Timestamp;
using firestore::Value;

namespace {

// A client id that names a registered user: not empty and not a desk booking's "walk-in".
bool isUserId(const QString& clientId) { return !clientId.isEmpty() && clientId != kWalkInClientId; }

// One read of a user document that every caller asking for the same client shares, whether it
// is still running or long finished.
struct SharedUserRead {
    bool done = false;
    std::optional<Map> result;
    std::vector<std::coroutine_handle<>> waiters;

    // The result and the flag are set before any waiter resumes, because a resumed waiter takes
    // the result at once. The list is emptied before the loop, so nothing a waiter does can change
    // what is being walked.
    void finish(std::optional<Map> value) {
        result = std::move(value);
        done = true;
        for (auto h : std::exchange(waiters, {})) h.resume();
    }

    // Suspends a caller until finish() runs. It owns a share of the read, which therefore survives
    // when clearUserCache() drops it from the map while callers wait.
    struct Awaiter {
        std::shared_ptr<SharedUserRead> read;
        bool await_ready() const noexcept { return read->done; }
        void await_suspend(std::coroutine_handle<> h) { read->waiters.push_back(h); }
        // Returns a copy, since several waiters take the same result and later callers may still
        // ask for it.
        std::optional<Map> await_resume() const { return read->result; }
    };
};

// The cache belongs to the class: every DatabaseService of the process shares it.
QHash<QString, std::shared_ptr<SharedUserRead>>& userDataCache() {
    static QHash<QString, std::shared_ptr<SharedUserRead>> cache;
    return cache;
}

// Reads the user document with this id into read; a missing document or any failure gives none,
// and read is finished whatever happens, so that no caller waits for ever.
QCoro::Task<> readUserInto(firestore::CollectionReference users, QString clientId, std::shared_ptr<SharedUserRead> read) {
    // The coroutine runs detached and owns its arguments, so it may outlast the service and the
    // caller that started it.
    std::optional<Map> data;
    try {
        const firestore::DocumentReference ref = users.doc(clientId);
        QCoro::Task<firestore::DocumentSnapshot> reading = ref.get();
        const firestore::DocumentSnapshot doc = co_await std::move(reading);
        if (doc.exists()) data = doc.data();
    } catch (...) {
    }
    read->finish(std::move(data));
}

// The first instant of the month in the time base of appointment times: 2024 and 3 give the start
// of 1 March 2024.
QDateTime monthStart(int year, int month) { return appointmentDayStart(QDate(year, month, 1)); }

}  // namespace

// Points to the process-wide client, which the service does not own.
DatabaseService::DatabaseService() : m_db(&Firestore::instance()) {}

// --- Salon and team ---

async::Stream<std::optional<SalonModel>> DatabaseService::getOwnerSalon(const QString& userId) const {
    // No order is asked for, so Firestore goes by document id, and limit(1) keeps the same salon
    // for as long as the owner's set of salons is unchanged.
    return m_db->collection(QStringLiteral("salons"))
        .where(QStringLiteral("ownerId"), Op::Equal, userId)
        .limit(1)
        .snapshots()
        .map([](const firestore::QuerySnapshot& s) -> std::optional<SalonModel> {
            if (s.empty()) return std::nullopt;
            return SalonModel::fromFirestore(s.docs().front());
        });
}

async::Stream<std::optional<SalonModel>> DatabaseService::streamSalon(const QString& salonId) const {
    return m_db->collection(QStringLiteral("salons"))
        .doc(salonId)
        .snapshots()
        .map([](const firestore::DocumentSnapshot& doc) -> std::optional<SalonModel> {
            if (!doc.exists()) return std::nullopt;
            return SalonModel::fromFirestore(doc);
        });
}

async::Stream<QList<TeamMemberModel>> DatabaseService::getTeamMembers(const QString& salonId) const {
    const firestore::Query members = m_db->collection(QStringLiteral("salons")).doc(salonId).collection(QStringLiteral("teamMembers"));
    return liveRecords(members, RowOrder<TeamMemberModel>::by([](const TeamMemberModel& a, const TeamMemberModel& b) {
                           if (a.name() != b.name()) return a.name() < b.name();  // UTF-16 code units
                           // The id breaks ties, so two members named "Anna" keep one fixed order
                           // from list to list.
                           return firestore::compareStrings(a.id(), b.id()) < 0;
                       }));
}

QCoro::Task<> DatabaseService::updateSalonField(const QString& salonId, const QString& key,
                                                const Value& value) const {
    const Map data{{key, value}};
    // Unlike set(), update() fails on a missing document instead of creating one.
    QCoro::Task<> updating = m_db->collection(QStringLiteral("salons")).doc(salonId).update(data);
    co_await std::move(updating);
}

QCoro::Task<> DatabaseService::saveSalon(const SalonModel& salon) const {
    // The categories in the order of their first service, repeats dropped.
    firestore::Array categories;
    for (const Map& service : salon.services()) {
        const auto it = service.find(QStringLiteral("category"));
        if (it == service.end() || !it->second.isString())
            throw async::CloudError(QStringLiteral("invalid-argument"),
                                    QStringLiteral("a service of the salon has no text category"));
        // Services in "Coupe", "Soin", "Coupe" give the list "Coupe", "Soin".
        if (std::find(categories.begin(), categories.end(), it->second) == categories.end())
            categories.push_back(it->second);
    }
    Map data = salon.toMap();
    // Assigned after toMap(), so that the list derived from the services replaces whatever the
    // model put under this key.
    data[QStringLiteral("serviceCategories")] = Value(std::move(categories));
    // Keys that other writers own: the server side, other programs of the service, and the
    // settings that only their own operations change.
    for (const char* key : {"rating", "reviewCount", "botStatus", "botWhatsapp", "botSetupComplete",
                            "botFirstMsgSent", "loyaltyConfig", "aiPromosEnabled", "aiPromoConfig",
                            "googleReviewReward", "timezone"})
        data.erase(QString::fromLatin1(key));
    // The merge is what lets the erased keys keep their stored values: a plain set() would remove
    // every key absent from data. Arrays such as the categories are still replaced whole.
    QCoro::Task<> saving =
        m_db->collection(QStringLiteral("salons")).doc(salon.id()).set(data, firestore::SetOptions::merge());
    co_await std::move(saving);
}

QCoro::Task<> DatabaseService::dismissSetupTask(QString salonId, SetupTaskKey key) const {
    const Map data{{QStringLiteral("dismissedSetupTasks"), firestore::FieldValue::arrayUnion({setupTaskKeyName(key)})}};
    QCoro::Task<> updating = m_db->collection(QStringLiteral("salons")).doc(salonId).update(data);
    co_await std::move(updating);
}

QCoro::Task<QList<Map>> DatabaseService::getServicePacks(QString salonId) const {
    QCoro::Task<firestore::DocumentSnapshot> reading = m_db->collection(QStringLiteral("salons")).doc(salonId).get();
    const firestore::DocumentSnapshot salon = co_await std::move(reading);
    const Map data = salon.data();
    co_return FieldReader(data, QStringLiteral("salon")).mapList(QStringLiteral("servicePacks"));
}

// --- Appointments ---

async::Stream<LiveList<AppointmentModel>> DatabaseService::followSalonAppointmentsForRange(
    const QString& salonId, const QDateTime& start, const QDateTime& end) const {
    // The end is excluded, so one range's end can be the next one's start without an appointment
    // showing in both. Firestore serves an equality on one field with a range on another from a
    // composite index.
    const firestore::Query query = m_db->collection(QStringLiteral("appointments"))
                                       .where(QStringLiteral("salonId"), Op::Equal, salonId)
                                       .where(QStringLiteral("dateTime"), Op::GreaterOrEqual, Timestamp::fromDateTime(start))
                                       .where(QStringLiteral("dateTime"), Op::Less, Timestamp::fromDateTime(end));
    // The stream captures the client's pointer and the query, not this service, so it may outlive
    // the service that made it.
    Firestore* db = m_db;
    return async::Stream<LiveList<AppointmentModel>>::deferred([query, db] {
        // Made inside the deferred function, so that each subscription follows its own records.
        // The mapping function shares ownership and keeps it alive as long as snapshots may come.
        auto live = std::make_shared<LiveAppointments>(*db);
        return query.snapshots().asyncMap([live](const firestore::QuerySnapshot& s) { return live->next(s); });
    });
}

async::Stream<QList<AppointmentModel>> DatabaseService::streamSalonAppointmentsForRange(
    const QString& salonId, const QDateTime& start, const QDateTime& end) const {
    // Shares the joining of contacts with the follow form and passes on only the whole list,
    // without its changes.
    return followSalonAppointmentsForRange(salonId, start, end).map([](const LiveList<AppointmentModel>& l) {
        return l.records;
    });
}

QCoro::Task<QList<AppointmentModel>> DatabaseService::getSalonAppointmentsForDate(
    const QString& salonId, const QDateTime& date) const {
    // Only the calendar date of the argument counts: 09:00 and 18:30 of one day give the same
    // bounds.
    const QDateTime dayStart = appointmentDayStart(date.date());
    QCoro::Task<firestore::QuerySnapshot> reading =
        m_db->collection(QStringLiteral("appointments"))
            .where(QStringLiteral("salonId"), Op::Equal, salonId)
            .where(QStringLiteral("dateTime"), Op::GreaterOrEqual, Timestamp::fromDateTime(dayStart))
            .where(QStringLiteral("dateTime"), Op::Less, Timestamp::fromDateTime(dayStart.addDays(1)))
            .get();
    const firestore::QuerySnapshot snapshot = co_await std::move(reading);
    // The range filter makes Firestore return the documents by dateTime, earliest first, so the
    // list needs no sort as long as it is filled in the order read.
    QList<AppointmentModel> appointments;
    for (const auto& doc : snapshot.docs()) {
        AppointmentModel a = AppointmentModel::fromFirestore(doc);
        // Cancelled appointments are dropped after the read, so the query needs no condition on
        // the status.
        if (a.status() != AppointmentStatus::cancelled) appointments.append(std::move(a));
    }
    co_return appointments;
}

// The one definition of a month's completed appointments, shared by the count and the revenue so
// that both cover the same documents.
firestore::Query DatabaseService::completedInMonth(const QString& salonId, int year, int month) const {
    const QDateTime start = monthStart(year, month);
    // December has no month 13 to end at: 2024 and 12 run up to the start of 1 January 2025, which
    // is excluded.
    const QDateTime end = month == 12 ? monthStart(year + 1, 1) : monthStart(year, month + 1);
    return m_db->collection(QStringLiteral("appointments"))
        .where(QStringLiteral("salonId"), Op::Equal, salonId)
        .where(QStringLiteral("status"), Op::Equal, QString(AppointmentStatus::completed))
        .where(QStringLiteral("dateTime"), Op::GreaterOrEqual, Timestamp::fromDateTime(start))
        .where(QStringLiteral("dateTime"), Op::Less, Timestamp::fromDateTime(end));
}

QCoro::Task<int64_t> DatabaseService::getMonthlyCompletedCount(const QString& salonId, int year,
                                                               int month) const {
    QCoro::Task<int64_t> counting = completedInMonth(salonId, year, month).count();
    const int64_t count = co_await std::move(counting);
    co_return count;
}

QCoro::Task<double> DatabaseService::getMonthlyRevenue(const QString& salonId, int year, int month) const {
    // Unlike the count, the sum is made here, so every matching document is fetched.
    QCoro::Task<firestore::QuerySnapshot> reading = completedInMonth(salonId, year, month).get();
    const firestore::QuerySnapshot snapshot = co_await std::move(reading);
    double total = 0.0;
    for (const auto& doc : snapshot.docs())
        total = MoneyTotal::add(total, FieldReader(doc.data(), QStringLiteral("appointment")).number(QStringLiteral("price")));
    co_return total;
}

QString DatabaseService::newAppointmentId() const {
    // doc() without an id makes a random one locally; nothing is stored and no answer is awaited.
    return m_db->collection(QStringLiteral("appointments")).doc().id();
}

// Only queues the writes: nothing is stored until the caller commits the batch. The appointment
// must already carry its id, which names the public document and the parent of the private one.
void DatabaseService::addAppointment(firestore::WriteBatch& batch, const AppointmentModel& appointment) const {
    const auto publicRef = m_db->collection(QStringLiteral("appointments")).doc(appointment.id());
    batch.set(publicRef, appointment.toPublicMap());
    const Map contact = appointment.toPrivateMap();
    // The contact lives in a subcollection, which Firestore does not return with the appointment
    // itself. Without contact details no private document is made.
    if (!contact.empty())
        batch.set(publicRef.collection(QStringLiteral("private")).doc(QStringLiteral("contact")), contact);
}

QCoro::Task<> DatabaseService::createAppointment(const AppointmentModel& appointment) const {
    firestore::WriteBatch batch = m_db->batch();
    addAppointment(batch, appointment);
    QCoro::Task<> committing = batch.commit();
    co_await std::move(committing);
}

QCoro::Task<> DatabaseService::createAppointments(QList<AppointmentModel> appointments) const {
    // Each appointment adds one or two writes, so ten with contacts put twenty into this single
    // batch, which counts towards the database's limit.
    firestore::WriteBatch batch = m_db->batch();
    for (const AppointmentModel& appointment : appointments) addAppointment(batch, appointment);
    QCoro::Task<> committing = batch.commit();
    co_await std::move(committing);
}

QCoro::Task<> DatabaseService::updateAppointmentStatus(const QString& appointmentId,
                                                       const QString& status) const {
    // Only this key is sent, so changes made elsewhere to the appointment's other keys are kept.
    const Map data{{QStringLiteral("status"), status}};
    QCoro::Task<> updating = m_db->collection(QStringLiteral("appointments")).doc(appointmentId).update(data);
    co_await std::move(updating);
}

QCoro::Task<> DatabaseService::assignAppointment(const QString& appointmentId, const QString& memberId,
                                                 const QString& memberName) const {
    // Both keys go in one update, so a live list never shows one member's id with another's name.
    const Map data{{QStringLiteral("assignedMemberId"), memberId},
                   {QStringLiteral("assignedMemberName"), memberName}};
    QCoro::Task<> updating = m_db->collection(QStringLiteral("appointments")).doc(appointmentId).update(data);
    co_await std::move(updating);
}

QCoro::Task<> DatabaseService::unassignAppointment(QString appointmentId) const {
    // deleteField() is a marker that makes update() remove the key, where an empty text or a null
    // would leave it present.
    const Map data{{QStringLiteral("assignedMemberId"), firestore::FieldValue::deleteField()},
                   {QStringLiteral("assignedMemberName"), firestore::FieldValue::deleteField()}};
    QCoro::Task<> updating = m_db->collection(QStringLiteral("appointments")).doc(appointmentId).update(data);
    co_await std::move(updating);
}

// --- Clients ---

QCoro::Task<std::optional<QString>> DatabaseService::getClientPhone(const QString& clientId) const {
    QCoro::Task<std::optional<Map>> reading = getCachedUserData(clientId);
    const std::optional<Map> user = co_await std::move(reading);
    if (!user) co_return std::nullopt;
    const FieldReader reader(*user, QStringLiteral("user"));
    // A blank entry does not end the search: a `whatsapp` of spaces and a `phone` of " 0612 " give
    // "0612".
    for (const QString& key : {QStringLiteral("whatsapp"), QStringLiteral("phone")}) {
        const QString number = reader.optionalText(key).value_or(QString()).trimmed();
        if (!number.isEmpty()) co_return number;
    }
    co_return std::nullopt;
}

// Finds or starts the shared read for this client, then waits on it; an id refused here never
// enters the cache.
QCoro::Task<std::optional<Map>> DatabaseService::getCachedUserData(const QString& clientId) const {
    // An id with a "/" is no document id: it would name another document, or none at all.
    if (!isUserId(clientId) || clientId.contains(u'/')) co_return std::nullopt;
    std::shared_ptr<SharedUserRead> read = userDataCache().value(clientId);
    if (!read) {
        read = std::make_shared<SharedUserRead>();
        // Entered before the read starts, so that a second caller joins it instead of reading
        // again. The entry also stays when the read gives none, so a failed read is not repeated
        // until clearUserCache().
        userDataCache().insert(clientId, read);
        async::detach(readUserInto(m_db->collection(QStringLiteral("users")), clientId, read),
                      QStringLiteral("Reading a client's details"));
    }
    // A named awaiter: g++ 12 destroys a temporary inside `co_return co_await` twice.
    SharedUserRead::Awaiter pending{read};
    // Goes on at once when the read is already done. Neither clientId nor this object is used
    // after the wait, so both may be gone by then.
    std::optional<Map> data = co_await pending;
    co_return data;
}

void DatabaseService::clearUserCache() {
    // A read still running finishes into its own object, which its waiters keep alive; as the map
    // no longer holds it, the next question about that client reads afresh.
    userDataCache().clear();
    LiveAppointments::forgetContacts();
}
