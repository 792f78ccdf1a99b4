#include "tools/corvane-admin/store_commands.h"

#include "platform/firestore/store_repair.h"

namespace admin {

namespace {

// Prints the damaged documents of a check; whether there were none.
bool printDamaged(const firestore::StoreCheck& check, QTextStream& out) {
    for (const auto& d : check.damaged) out << "damaged: " << d.path << " (" << d.problem << ")\n";
    out << check.documents << " documents read, " << check.damaged.size() << " damaged\n";
    return check.damaged.empty();
}

int check(const QString& folder, QTextStream& out) {
    const firestore::StoreCheck check = firestore::checkStore(folder);
    out << "The document store in " << folder << " opens.\n";
    const bool clean = printDamaged(check, out);
    if (!clean) out << "The program opens without the damaged documents; writing one again replaces it.\n";
    return clean ? 0 : 1;
}

int repair(const QString& folder, QTextStream& out) {
    const firestore::StoreRepair repair = firestore::repairStore(folder);
    out << "The document store in " << folder << " was rebuilt.\n"
        << "The folder as it was is kept in " << repair.keptAside
        << "; delete it yourself once the program shows your data.\n";
    printDamaged(repair.check, out);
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
    const int status = command == QLatin1String("check") ? check(folder, out) : repair(folder, out);
    out.flush();
    return status;
}

}  // namespace admin
