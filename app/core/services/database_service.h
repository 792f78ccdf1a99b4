#pragma once

#include "app/core/models/appointment_model.h"
#include "app/core/models/charge_model.h"
#include "app/core/models/client_summary_model.h"
#include "app/core/models/connect_account.h"
#include "app/core/models/inventory_model.h"
#include "app/core/models/order_model.h"
#include "app/core/models/product_model.h"
#include "app/core/models/promotion_model.h"
#include "app/core/models/review_reward_model.h"
#include "app/core/models/salon_model.h"
#include "app/core/models/setup_task.h"
#include "app/core/models/team_member_model.h"
#include "app/core/services/record_lists.h"
#include "platform/async/stream.h"
#include "platform/firestore/firestore.h"

#include <QDateTime>
#include <QList>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

// Reads and writes of the salon's documents. Live lists are streams that deliver a new value
// whenever the matching documents change; one-shot operations are tasks. Any view may create its
// own: all instances share the caches of clients' details.
//
// A live list follows its query's changes: each subscription keeps its records and reads each
// added or changed document into its record once, so that a change of one document costs a
// change of one row. The follow...() forms deliver, with each list, the changes that made it from
// the previous one (LiveList), for list models that apply changes instead of whole lists.
class DatabaseService {
public:
    // Over the application's document database client.
    DatabaseService();

    // --- Salon and team ---
    // The owner's salon (the first by document id when there are several), or none.
    async::Stream<std::optional<SalonModel>> getOwnerSalon(const QString& userId) const;
    // The salon's document at each of its changes, or none once it is gone.
    async::Stream<std::optional<SalonModel>> streamSalon(const QString& salonId) const;
    // The salon's team members by name, by character code.
    async::Stream<QList<TeamMemberModel>> getTeamMembers(const QString& salonId) const;
    // Replaces one key of an existing salon document.
    QCoro::Task<> updateSalonField(const QString& salonId, const QString& key,
                                   const firestore::Value& value) const;
    // Writes the keys the salon screens own, merged into the stored document; the keys other
    // writers own keep their stored values. Fails, writing nothing, when a service has no text
    // `category`.
    QCoro::Task<> saveSalon(const SalonModel& salon) const;
    // Updates the given keys of an existing salon document and no others; dotted paths reach
    // into maps ("workingHours.lundi.open"). Fails with "not-found" when the salon is gone.
    QCoro::Task<> updateSalon(QString salonId, firestore::Map data) const;
    // Adds an image address to the salon's `images` (an array union: once, at the end) or takes
    // every copy of it out (an array removal), leaving the rest of the list as stored then.
    QCoro::Task<> addSalonImage(QString salonId, QString url) const;
    QCoro::Task<> removeSalonImage(QString salonId, QString url) const;
    // One transaction: sets the salon's `logoUrl` and returns the address it replaced, if any.
    QCoro::Task<std::optional<QString>> replaceSalonLogo(QString salonId, QString url) const;
    // Hides a set-up task for good: adds the key's name to the salon's `dismissedSetupTasks` (an
    // array union, so a second dismissal changes nothing). The dashboard's list drops the task
    // when the salon's live document brings the change.
    QCoro::Task<> dismissSetupTask(QString salonId, SetupTaskKey key) const;
    // The salon's `servicePacks` read afresh from its document, each pack a map of its own; none
    // when the document has no packs. Fails "invalid-argument" when the key holds anything but a
    // list of maps.
    QCoro::Task<QList<firestore::Map>> getServicePacks(QString salonId) const;

    // --- Services and packs ---
    // One change of a salon list: gets the list as stored when the transaction runs, edits it in
    // place and says whether it changed anything (false writes nothing). A conflict runs it again
    // on the list as stored then, so it must depend only on the list and what it captured.
    using SalonListChange = std::function<bool(QList<firestore::Map>& entries)>;
    // Applies change to the salon's `services` in one transaction that reads the salon, and
    // writes `services` with the `serviceCategories` they give (every service's, client-only ones
    // included) in one update. Fails with "not-found" for a missing salon, or with what change
    // throws, writing nothing.
    QCoro::Task<> updateSalonServices(QString salonId, SalonListChange change) const;
    // The same for the first service named `name` (see ServiceEntry::name); "not-found" when no
    // service bears the name.
    QCoro::Task<> updateSalonService(QString salonId, QString name,
                                     std::function<bool(firestore::Map& service)> change) const;
    // The same for the salon's `servicePacks`.
    QCoro::Task<> updateSalonPacks(QString salonId, SalonListChange change) const;
    // Whether the salon's online-payment account can take charges (`chargesEnabled` true in its
    // server-written `stripeConnect`), live.
    async::Stream<bool> streamChargesEnabled(const QString& salonId) const;
    // The salon's payment account with its deposit settings, live; an account read from no
    // data while the document has none.
    async::Stream<ConnectAccount> streamConnectAccount(const QString& salonId) const;

    // --- Appointments ---
    // The appointments from start (included) to end (excluded), joined with their private
    // contact, latest first (equal times in no particular order). Each appointment's contact is
    // read once (LiveAppointments).
    async::Stream<QList<AppointmentModel>> streamSalonAppointmentsForRange(const QString& salonId,
                                                                          const QDateTime& start,
                                                                          const QDateTime& end) const;
    async::Stream<LiveList<AppointmentModel>> followSalonAppointmentsForRange(const QString& salonId,
                                                                             const QDateTime& start,
                                                                             const QDateTime& end) const;
    // The appointments of date's own calendar day (UTC midnight to UTC midnight, the time base
    // of appointment times), earliest first, without the cancelled ones and without contacts.
    QCoro::Task<QList<AppointmentModel>> getSalonAppointmentsForDate(const QString& salonId,
                                                                     const QDateTime& date) const;
    // The month's completed appointments, counted by the database (month 1 to 12).
    QCoro::Task<int64_t> getMonthlyCompletedCount(const QString& salonId, int year, int month) const;
    // The sum of `price` of the month's completed appointments.
    QCoro::Task<double> getMonthlyRevenue(const QString& salonId, int year, int month) const;
    // A new automatic document id of `appointments`, for an appointment about to be created.
    QString newAppointmentId() const;
    // The public document and, when there are contact details, the private contact, together.
    QCoro::Task<> createAppointment(const AppointmentModel& appointment) const;
    // Several appointments, each with its private contact, in one batch: all are written or none,
    // so a booking of several services that fails can be tried again without a duplicate.
    QCoro::Task<> createAppointments(QList<AppointmentModel> appointments) const;
    QCoro::Task<> updateAppointmentStatus(const QString& appointmentId, const QString& status) const;
    QCoro::Task<> assignAppointment(const QString& appointmentId, const QString& memberId,
                                    const QString& memberName) const;
    // Takes the appointment off any member: deletes `assignedMemberId` and `assignedMemberName`,
    // as an appointment that was never assigned has neither.
    QCoro::Task<> unassignAppointment(QString appointmentId) const;

    // --- Clients ---
    // The client's WhatsApp number, else phone, trimmed; none for a walk-in, an id that is no
    // document id, an unknown user, a failed read or blank numbers.
    QCoro::Task<std::optional<QString>> getClientPhone(const QString& clientId) const;
    // Empties the caches of clients' details. Called at sign-out, so that details read under
    // one account are never shown to the next one.
    static void clearUserCache();
    // The salon's client summaries, latest `lastVisit` first; with since, only those whose last
    // visit is at or after it. A summary without `lastVisit` is never listed.
    async::Stream<QList<ClientSummaryModel>> streamClientSummaries(const QString& salonId,
                                                                   const std::optional<QDateTime>& since) const;
    async::Stream<LiveList<ClientSummaryModel>> followClientSummaries(const QString& salonId,
                                                                      const std::optional<QDateTime>& since) const;
    // The salon's pending review rewards, newest `createdAt` first.
    async::Stream<QList<ReviewRewardModel>> getPendingReviewRewards(const QString& salonId) const;

    // The one-shot operations below take their arguments by value: a task may outlive the
    // caller's temporaries, and it never touches the service object after its first wait.

    // --- Shop, stock and orders ---
    // The salon's shop products, newest `createdAt` first.
    async::Stream<QList<ProductModel>> getProducts(const QString& salonId) const;
    // Stores a new product under a new id and returns that id.
    QCoro::Task<QString> addProduct(ProductModel product) const;
    // Updates the given keys of an existing product and no others.
    QCoro::Task<> updateProduct(QString productId, firestore::Map data) const;
    QCoro::Task<> deleteProduct(QString productId) const;
    // The salon's stock items by name, by character code.
    async::Stream<QList<InventoryModel>> getInventory(const QString& salonId) const;
    QCoro::Task<> addInventoryItem(InventoryModel item) const;
    QCoro::Task<> updateInventoryItem(QString itemId, firestore::Map data) const;
    // One transaction: moves the item's `quantity` by step as an increment of the stored value, so
    // quick presses and a change made elsewhere all count. A step down that would take the stored
    // quantity below 0, or a step up past an int (what the item's reader takes), writes nothing and
    // answers false. Fails with "not-found" for a missing item.
    QCoro::Task<bool> stepInventoryQuantity(QString itemId, int step) const;
    // The salon's orders created at or after the cut-off (all without one), newest first.
    async::Stream<QList<OrderModel>> getSalonOrders(const QString& salonId,
                                                    const std::optional<QDateTime>& cutoff) const;
    // One transaction: the new status, and the products' stock when the order starts or stops
    // holding it ("confirmed" and "delivered" hold). Several lines of one product move the sum of
    // their quantities. A missing order or an unchanged status writes nothing.
    QCoro::Task<> updateOrderStatus(QString orderId, QString status) const;
    // One transaction, only for a delivered order: gives back the units of the returned
    // products and cancels the order, recording the return's time and product ids.
    QCoro::Task<> markOrderReturned(QString orderId, QStringList returnedProductIds) const;

    // --- Promotions, review reward and charges ---
    // The salon's promotions, newest first.
    async::Stream<QList<PromotionModel>> getPromotions(const QString& salonId) const;
    QCoro::Task<> addPromotion(PromotionModel promotion) const;
    QCoro::Task<> deletePromotion(QString promotionId) const;
    // Writes the given value; the stored one is not read.
    QCoro::Task<> togglePromotionActive(QString promotionId, bool active) const;
    // Switches the salon's automatic promotions on or off: the `isActive` of every promotion it
    // generated that is not yet as asked, in batches within the database's limit, then its
    // `aiPromosEnabled`, written last so that a switch interrupted midway is completed by the
    // next. Fails, writing nothing, when the salon does not exist.
    QCoro::Task<> setAiPromotionsActive(QString salonId, bool active) const;
    // Replaces the salon's `googleReviewReward` map whole.
    QCoro::Task<> updateGoogleReviewReward(QString salonId, firestore::Map reward) const;
    // The salon's charges of one month (1 to 12) of one year, newest first.
    async::Stream<QList<ChargeModel>> getCharges(const QString& salonId, int month, int year) const;
    QCoro::Task<> addCharge(ChargeModel charge) const;
    QCoro::Task<> deleteCharge(QString chargeId) const;

    // --- Team changes ---
    // Stores the member in its salon's team and returns it with the new id (without slots or
    // photo, whatever the given record held).
    QCoro::Task<TeamMemberModel> addTeamMember(TeamMemberModel member) const;
    QCoro::Task<> updateTeamMember(QString salonId, QString memberId, firestore::Map data) const;
    // A change of one list of texts of a member: the entries to take out and those to append.
    struct ListEdit {
        QString key;
        QStringList removed;
        QStringList added;  // appended when not there yet, in this order
    };
    // One transaction: applies the edits to the member's lists as stored now and writes the
    // lists that changed. Fails with "not-found" for a missing member.
    QCoro::Task<> updateTeamMemberLists(QString salonId, QString memberId, QList<ListEdit> edits) const;
    // One transaction: deletes the member and takes its name out of every service's
    // `assignedMembers`, and its name and id out of every `memberPriority`. A missing member
    // writes nothing.
    QCoro::Task<> deleteTeamMember(QString salonId, QString memberId) const;

private:
    void addAppointment(firestore::WriteBatch& batch, const AppointmentModel& appointment) const;
    QCoro::Task<std::optional<firestore::Map>> getCachedUserData(const QString& clientId) const;
    firestore::Query completedInMonth(const QString& salonId, int year, int month) const;

    firestore::Firestore* m_db;
};
