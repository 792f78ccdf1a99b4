#include "tools/corvane-admin/seed_demo.h"

#include "platform/async/clock.h"
#include "platform/async/cloud_error.h"
#include "platform/auth/embedded_identity_backend.h"
#include "platform/firestore/snapshots.h"
#include "platform/firestore/write_batch.h"
#include "tools/corvane-admin/demo_plan.h"

namespace admin {

namespace {
constexpr size_t kBatchLimit = 500;  // the store's limit for one batch
}

QCoro::Task<> seedDemo(Context ctx, QString ownerEmail, int appointments) {
    auth::EmbeddedIdentityBackend identity(ctx.db);
    const std::optional<auth::User> owner = co_await identity.accountByEmail(ownerEmail);
    if (!owner)
        throw async::CloudError("not-found", "no account has the e-mail " + ownerEmail +
                                                 "; create it with create-owner first");
    const firestore::QuerySnapshot salons = co_await ctx.db.collection("salons")
                                                .where("ownerId", firestore::Op::Equal, owner->uid)
                                                .limit(1)
                                                .get();
    if (salons.empty())
        throw async::CloudError("not-found", "the owner " + ownerEmail + " has no salon");
    const SalonModel salon = SalonModel::fromFirestore(salons.docs().front());
    if (!salon.services().isEmpty())
        throw async::CloudError("already-exists", "the salon of " + ownerEmail + " already has its services");

    const firestore::Firestore db = ctx.db;
    const std::function<QString()> newId = [db] { return db.collection("_ids").doc().id(); };
    const DemoPlan plan = planDemo(salon, owner->uid, async::Clock::instance().now(), appointments, newId);

    for (size_t start = 0; start < plan.writes.size(); start += kBatchLimit) {
        firestore::WriteBatch batch = ctx.db.batch();
        const size_t end = std::min(plan.writes.size(), start + kBatchLimit);
        for (size_t i = start; i < end; ++i) {
            const DemoWrite& w = plan.writes[i];
            batch.set(ctx.db.doc(w.path), w.data,
                      w.merge ? firestore::SetOptions::merge() : firestore::SetOptions());
        }
        co_await batch.commit();
    }

    ctx.out << "Demo salon \"" << salon.id() << "\" of " << ownerEmail << " seeded:\n";
    for (const auto& [kind, count] : plan.counts) ctx.out << "  " << count << " " << kind << "\n";
    ctx.out.flush();
}

}  // namespace admin
