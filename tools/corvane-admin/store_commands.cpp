/*
 * Checks or rebuilds the embedded document store and reports the outcome as text plus a status.
 * runStoreCommand turns away other backends before it asks for the folder, then hands over to
 * check or repair. These leave the work on the store to the firestore functions and format what
 * comes back, sharing printDamaged for the damaged documents.
 */
#include "tools/corvane-admin/store_commands.h"

#include "platform/firestore/store_repair.h"

namespace admin {

namespace {

void printDamaged(const firestore::StoreCheck& check, QTextStream& out) {
    for (const auto& d : check.damaged) out << "damaged: " << d.path << " (" << d.problem << ")\n";
}

int check(const QString& folder, QTextStream& out) {
    const firestore::StoreCheck check = firestore::checkStore(folder);
    out << "The document store in " << folder << " opens.\n";
    printDamaged(check, out);
    out << check.documents << " documents read, " << check.damaged.size() << " damaged\n";
    if (check.damaged.empty()) return 0;
    out << "The program opens without the damaged documents; writing one again replaces it.\n";
    return 1;
}

int repair(const QString& folder, QTextStream& out) {
    const firestore::StoreRepair repair = firestore::repairStore(folder);
    out << "The document store in " << folder << " was rebuilt.\n"
        << "The folder as it was is kept in " << repair.keptAside
        << "; delete it yourself once the program shows your data.\n";
    for (const auto& lost : repair.lost) out << "lost: " << lost.path << " (" << lost.why << ")\n";
    for (const QString& part : repair.unreadable) out << "unreadable: " << part << "\n";
    printDamaged(repair.check, out);
    out << repair.check.documents << " documents read, " << repair.check.damaged.size() << " damaged, " << repair.lost.size()
        << " lost\n";
    // Unreadable parts are not in the lost count, so a summary ending in "0 lost" can still be
    // followed by this warning.
    if (!repair.unreadable.isEmpty())
        out << "Parts of the damaged store could not be read at all: the documents they held cannot be named.\n";
    // Lost, unreadable or damaged entries change the text but not the status, so a script must
    // read the output to learn of them.
    return 0;
}

}  // namespace

int runStoreCommand(const QString& command, const cloudapp::CloudOptions& options, QTextStream& out, QTextStream& err) {
    if (options.backend != cloudapp::Backend::Embedded) {
        err << "corvane-admin: " << command << " works on the embedded store of the data folder; the settings choose the "
            << cloudapp::backendName(options.backend) << " backend\n";
        return 2;
    }
    const QString folder = options.embeddedStoreFolder();
    // Any word other than "check" runs the repair, so the caller must pass one of the two
    // commands.
    const int status = command == QLatin1String("check") ? check(folder, out) : repair(folder, out);
    out.flush();
    return status;
}

}  // namespace admin
