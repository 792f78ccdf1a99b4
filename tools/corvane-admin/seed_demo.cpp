#include "tools/corvane-admin/seed_demo.h"

#include "platform/async/clock.h"
#include "platform/async/cloud_error.h"
#include "platform/auth/embedded_identity_backend.h"
#include "platform/firestore/snapshots.h"
#include "platform/firestore/write_batch.h"
#include "platform/storage/storage.h"
#include "tools/corvane-admin/demo_plan.h"

#include <QHash>
#include <QTemporaryFile>

namespace admin {

namespace {
constexpr size_t kBatchLimit = 500;  // the store's limit for one batch

// Puts each planned file in the file store and gives its download address by object path.
QCoro::Task<QHash<QString, QString>> storeFiles(std::vector<DemoFile> files) {
    QHash<QString, QString> urls;
    for (const DemoFile& file : files) {
        QTemporaryFile local;
        if (!local.open() || local.write(file.bytes) != file.bytes.size() || !local.flush())
            throw async::CloudError("unavailable", "cannot write a temporary file for " + file.objectPath);
        QCoro::Task<QString> putting = storage::Storage::instance().putFile(local.fileName(), file.objectPath);
        urls.insert(file.objectPath, co_await std::move(putting));
    }
    co_return urls;
}

// Replaces every file stand-in inside value by its download address.
firestore::Value withUrls(const firestore::Value& value, const QHash<QString, QString>& urls) {
    if (value.isString()) {
        const QString path = demoFilePath(value.toString());
        return path.isEmpty() ? value : firestore::Value(urls.value(path));
    }
    if (value.isArray()) {
        firestore::Array out;
        for (const firestore::Value& v : value.toArray()) out.push_back(withUrls(v, urls));
        return out;
    }
    if (value.isMap()) {
        firestore::Map out;
        for (const auto& [k, v] : value.toMap()) out[k] = withUrls(v, urls);
        return out;
    }
    return value;
}
}  // namespace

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
    DemoPlan plan = planDemo(salon, owner->uid, async::Clock::instance().now(), appointments, newId);
    QCoro::Task<QHash<QString, QString>> storing = storeFiles(plan.files);
    const QHash<QString, QString> urls = co_await std::move(storing);
    for (DemoWrite& w : plan.writes) w.data = withUrls(firestore::Value(w.data), urls).toMap();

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
