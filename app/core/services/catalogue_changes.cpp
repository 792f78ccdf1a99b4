/*
 * Edits a salon's services and packs through change functions that DatabaseService runs on the
 * stored list, not on the copy a screen showed. Saving and deleting find the entry again from that
 * shown copy, and a change function returns whether there is anything to write. The two service
 * operations also collect the gallery images that fell out of use and delete those files once the
 * write has succeeded.
 */
#include "app/core/services/catalogue_changes.h"

#include "app/core/models/field_writer.h"
#include "app/core/models/member_priority.h"
#include "app/core/models/service_entry.h"
#include "app/core/models/service_pack.h"
#include "app/core/services/salon_files.h"

#include <memory>

using firestore::Map;

namespace CatalogueChanges {

namespace {

async::CloudError gone(const QString& what) {
    return async::CloudError(QStringLiteral("not-found"), what + QStringLiteral(" no longer exists"));
}

// The gallery images of lost that no service of services still shows (a gallery may be shared).
QStringList unusedImages(const QStringList& lost, const QList<Map>& services) {
    // services must be the list after the change, or the edited entry would still count as showing
    // the lost images.
    QStringList kept;
    for (const Map& service : services) kept << ServiceEntry(service).galleryUrls();
    QStringList unused;
    for (const QString& url : lost)
        if (!kept.contains(url)) unused << url;
    return unused;
}

QStringList without(const QStringList& all, const QStringList& remaining) {
    QStringList out;
    for (const QString& url : all)
        if (!remaining.contains(url)) out << url;
    return out;
}

}  // namespace

QCoro::Task<> saveService(const DatabaseService& db, QString salonId, std::optional<Map> shown, MapPatch patch,
                          std::optional<OptionStepsEdit> steps) {
    // Filled by the attempt that commits: a retried transaction starts it again.
    auto dropped = std::make_shared<QStringList>();
    // Captures copies, since the function may run more than once; dropped is shared so that the
    // last run's result can be read after the wait.
    const DatabaseService::SalonListChange change = [shown, patch, steps, dropped](QList<Map>& services) {
        dropped->clear();
        if (!shown) {
            Map entry;
            patch.applyTo(entry);
            if (steps) steps->applyToService(entry);
            services.append(entry);
            return true;
        }
        const int index = findService(services, *shown);
        // Saving an entry that was removed in the meantime fails rather than bringing it back.
        if (index < 0) throw gone(QStringLiteral("the service ") + ServiceEntry(*shown).name());
        Map& entry = services[index];
        const QStringList before = ServiceEntry(entry).galleryUrls();
        const bool patched = patch.applyTo(entry);
        // Kept apart from the patch: in a single || expression, a patch that changed something
        // would keep the steps from being applied.
        const bool stepsChanged = steps && steps->applyToService(entry);
        if (!patched && !stepsChanged) return false;
        // If the gallery goes from [a, b, c] to [a] and another service shows c, without() gives
        // [b, c] and only b is listed.
        if (stepsChanged) *dropped = unusedImages(without(before, ServiceEntry(entry).galleryUrls()), services);
        return true;
    };
    QCoro::Task<> saving = db.updateSalonServices(salonId, change);
    co_await std::move(saving);
    // Comes after the save, so a failed save leaves the files that the stored entries still show.
    QCoro::Task<> cleaning = SalonFiles::deleteSalonFiles(*dropped, salonId);
    co_await std::move(cleaning);
}

QCoro::Task<> deleteService(const DatabaseService& db, QString salonId, Map shown) {
    auto dropped = std::make_shared<QStringList>();
    const DatabaseService::SalonListChange change = [shown, dropped](QList<Map>& services) {
        dropped->clear();
        const int index = findService(services, shown);
        // An entry already gone is the result a deletion wants, so this ends quietly where
        // saveService throws.
        if (index < 0) return false;
        // Taken out first, so that the removed service's own gallery does not count as still in
        // use.
        const Map removed = services.takeAt(index);
        *dropped = unusedImages(ServiceEntry(removed).galleryUrls(), services);
        return true;
    };
    QCoro::Task<> deleting = db.updateSalonServices(salonId, change);
    co_await std::move(deleting);
    QCoro::Task<> cleaning = SalonFiles::deleteSalonFiles(*dropped, salonId);
    co_await std::move(cleaning);
}

QCoro::Task<> savePack(const DatabaseService& db, QString salonId, std::optional<Map> shown, MapPatch patch) {
    return db.updateSalonPacks(salonId, [shown, patch](QList<Map>& packs) {
        if (!shown) {
            Map entry;
            patch.applyTo(entry);
            packs.append(entry);
            return true;
        }
        const int index = findPack(packs, *shown);
        if (index < 0) throw gone(QStringLiteral("the pack ") + ServicePack(*shown).name());
        // The patch's own result tells whether the pack changed, so an edit without effect reports
        // nothing to write.
        return patch.applyTo(packs[index]);
    });
}

QCoro::Task<> deletePack(const DatabaseService& db, QString salonId, Map shown) {
    return db.updateSalonPacks(salonId, [shown](QList<Map>& packs) {
        const int index = findPack(packs, shown);
        if (index < 0) return false;
        packs.removeAt(index);
        return true;
    });
}

QCoro::Task<> moveMemberPriority(const DatabaseService& db, QString salonId, QString serviceName,
                                 QList<TeamMemberModel> team, QString memberName, int step) {
    return db.updateSalonService(salonId, serviceName, [team, memberName, step](Map& service) {
        // Worked out from the service as stored but with the team the caller passed; no result
        // means no move and nothing to write.
        const std::optional<QStringList> moved = movedPriority(ServiceEntry(service), team, memberName, step);
        if (!moved) return false;
        service[QStringLiteral("memberPriority")] = textArray(*moved);
        return true;
    });
}

}  // namespace CatalogueChanges
