/*
 * Fills an owner's salon with demo data in a way that can be resumed after an interruption.
 * seedDemo() finds the owner and the salon, then takes the run's parameters from the journal
 * document or draws fresh ones. From these it plans every document, stores the files, puts their
 * addresses into the plan and commits it in batches. The journal goes in with the first batch and
 * out with the last, so its presence means that a seed is unfinished.
 */
#include "tools/corvane-admin/seed_demo.h"

#include "platform/async/clock.h"
#include "platform/async/cloud_error.h"
#include "platform/auth/embedded_identity_backend.h"
#include "platform/firestore/snapshots.h"
#include "platform/firestore/write_batch.h"
#include "platform/storage/storage.h"

#include <QHash>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <memory>
#include <random>

namespace admin {

namespace {

constexpr size_t kBatchLimit = 500;  // the store's limit for one batch

// What a seed needs to plan the same documents again: kept in the store while it runs.
struct SeedRun {
    int appointments = 0;
    QDateTime startedAt;
    qint64 idSeed = 0;
};

// The keys and value types here must match what runOf() checks, or an interrupted seed could not
// be resumed.
firestore::Map journalOf(const SeedRun& run) {
    return {{"appointments", run.appointments},
            {"startedAt", firestore::Timestamp::fromDateTime(run.startedAt)},
            {"idSeed", run.idSeed}};
}

// Built outside the coroutine: GCC 12 mishandles braced initializer lists inside coroutines.
SeedRun freshRun(int appointments) {
    return {appointments, async::Clock::instance().now(), qint64(QRandomGenerator::global()->generate64())};
}

SeedRun runOf(const firestore::Map& journal) {
    const auto value = [&](const char* key) {
        auto it = journal.find(QString::fromLatin1(key));
        return it == journal.end() ? firestore::Value() : it->second;
    };
    // A missing key yields a default Value, which fails these checks just as a wrong type does.
    // Guessing a parameter instead would plan other documents than those already written.
    if (!value("appointments").isInteger() || !value("startedAt").isTimestamp() || !value("idSeed").isInteger())
        throw async::CloudError("data-loss", "the record of the interrupted demo seed is unreadable");
    return {int(value("appointments").toInteger()), value("startedAt").toTimestamp().toDateTime(),
            value("idSeed").toInteger()};
}

// Ids like the store's own (20 letters and digits), drawn from a seeded sequence: a resumed
// seed names the same documents as the interrupted one.
std::function<QString()> idSequence(qint64 seed) {
    // Shared, because std::function may be copied: copies holding their own generator would each
    // repeat the same ids, while this way they continue one sequence.
    auto rng = std::make_shared<std::mt19937_64>(quint64(seed));
    return [rng] {
        static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        QString id;
        // sizeof counts the closing zero byte, so 1 is taken off to draw from the 62 characters
        // alone.
        for (int i = 0; i < 20; ++i) id += QLatin1Char(alphabet[(*rng)() % (sizeof(alphabet) - 1)]);
        return id;
    };
}

// Puts each planned file in the file store and gives its download address by object path.
QCoro::Task<QHash<QString, QString>> storeFiles(storage::Storage& store, std::vector<DemoFile> files) {
    QHash<QString, QString> urls;
    for (const DemoFile& file : files) {
        QTemporaryFile local;
        // The flush matters because putFile() is given the file by name and would miss bytes still
        // in the buffer. Comparing sizes catches a short write.
        if (!local.open() || local.write(file.bytes) != file.bytes.size() || !local.flush())
            throw async::CloudError("unavailable", "cannot write a temporary file for " + file.objectPath);
        QCoro::Task<QString> putting = store.putFile(local.fileName(), file.objectPath);
        // The temporary file is deleted when local goes out of scope, so the upload is awaited
        // inside the loop body.
        urls.insert(file.objectPath, co_await std::move(putting));
    }
    co_return urls;
}

// Replaces every file stand-in inside value by its download address.
firestore::Value withUrls(const firestore::Value& value, const QHash<QString, QString>& urls) {
    if (value.isString()) {
        const QString path = demoFilePath(value.toString());
        // An ordinary string has no file path and passes unchanged. A path must be among the
        // stored files, since QHash::value() gives an empty string for an unknown key.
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

// The result points into plan, which must outlive it and whose groups must not grow or shrink
// meanwhile.
std::vector<std::vector<const DemoWrite*>> commitsOf(const DemoPlan& plan, size_t limit) {
    std::vector<std::vector<const DemoWrite*>> commits;
    for (const DemoGroup& group : plan.groups) {
        // A group is never split, so its documents appear together or not at all. With a limit of
        // 499, groups of 300, 150 and 100 give commits of 450 and 100. A group larger than the
        // limit still gets a commit of its own, so planners must keep groups within it.
        if (commits.empty() || commits.back().size() + group.size() > limit) commits.emplace_back();
        for (const DemoWrite& w : group) commits.back().push_back(&w);
    }
    return commits;
}

QCoro::Task<> seedDemo(Context ctx, QString ownerEmail, int appointments) {
    auth::EmbeddedIdentityBackend identity(ctx.db);
    auto accountByEmailTask = identity.accountByEmail(ownerEmail);
    const std::optional<auth::User> owner = co_await std::move(accountByEmailTask);
    if (!owner)
        throw async::CloudError("not-found", "no account has the e-mail " + ownerEmail +
                                                 "; create it with create-owner first");
    auto finding = ctx.db.collection("salons").where("ownerId", firestore::Op::Equal, owner->uid).limit(1).get();
    const firestore::QuerySnapshot salons = co_await std::move(finding);
    if (salons.empty())
        throw async::CloudError("not-found", "the owner " + ownerEmail + " has no salon");
    const SalonModel salon = SalonModel::fromFirestore(salons.docs().front());

    const firestore::DocumentReference journal = ctx.db.collection("_admin_seeds").doc(salon.id());
    auto readingJournal = journal.get();
    const firestore::DocumentSnapshot interrupted = co_await std::move(readingJournal);
    SeedRun run;
    // The journal is looked at before the services, because an interrupted seed may already have
    // written them. The recorded count wins over the argument: a seed begun with 300 appointments
    // finishes with 300 even if 50 are asked for now.
    if (interrupted.exists()) {
        run = runOf(interrupted.data());
        ctx.out << "Finishing the demo seed of " << ownerEmail << " interrupted half-way (started "
                << run.startedAt.toString(Qt::ISODate) << ", " << run.appointments << " appointments)\n";
    } else if (!salon.services().isEmpty()) {
        throw async::CloudError("already-exists", "the salon of " + ownerEmail + " already has its services");
    } else {
        run = freshRun(appointments);
    }

    // Planning from the recorded start time and id seed, not from the present, makes a resumed run
    // overwrite its earlier documents instead of adding a second set.
    DemoPlan plan = planDemo(salon, owner->uid, run.startedAt, run.appointments, idSequence(run.idSeed));
    // Put again by a resumed seed: the same paths, so the same addresses.
    QCoro::Task<QHash<QString, QString>> storing = storeFiles(ctx.files, plan.files);
    const QHash<QString, QString> urls = co_await std::move(storing);
    for (DemoGroup& group : plan.groups)
        for (DemoWrite& w : group) w.data = withUrls(firestore::Value(w.data), urls).toMap();
    // Room in each commit for the record of the seed, written with the first and removed with the last.
    const auto commits = commitsOf(plan, kBatchLimit - 1);
    const firestore::Map record = journalOf(run);
    for (size_t i = 0; i < commits.size(); ++i) {
        firestore::WriteBatch batch = ctx.db.batch();
        // A plan that fits one commit needs no journal, as it is written whole or not at all. With
        // three commits, a failure in the second leaves the journal from the first, and the next
        // run starts again from the first commit.
        if (i == 0 && commits.size() > 1) batch.set(journal, record);
        for (const DemoWrite* w : commits[i])
            batch.set(ctx.db.doc(w->path), w->data, w->merge ? firestore::SetOptions::merge() : firestore::SetOptions());
        // Removed in the same batch as the last documents, so the seed cannot be complete with its
        // journal left behind, nor the journal gone with documents still to write.
        if (i + 1 == commits.size()) batch.remove(journal);
        auto commitTask = batch.commit();
        co_await std::move(commitTask);
    }

    ctx.out << "Demo salon \"" << salon.id() << "\" of " << ownerEmail << " seeded:\n";
    for (const auto& [kind, count] : plan.counts) ctx.out << "  " << count << " " << kind << "\n";
    ctx.out.flush();
}

}  // namespace admin
