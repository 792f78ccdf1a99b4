#pragma once

#include "app/core/models/map_patch.h"
#include "app/core/models/option_steps_edit.h"
#include "app/core/models/team_member_model.h"
#include "app/core/services/database_service.h"

#include <QList>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// The owner's changes to the salon's catalogue, each one transaction on the lists as stored at
// that moment (DatabaseService::updateSalonServices / updateSalonPacks): an entry is found again
// by what the owner saw (findService, findPack), only the keys the owner changed are written, and
// whatever else changed meanwhile is kept. Gallery images that a change drops are deleted from the
// file store only once the change is stored, and only the salon's own files (SalonFiles).
namespace CatalogueChanges {

// Adds a service (shown is none: the patch and the steps make the whole entry) or applies the
// patch and the owner's edit of the option steps to the service the owner edited. The gallery
// images of the steps the edit removes are deleted (turning the options off keeps them). Fails
// with "not-found" when the edited service is gone.
QCoro::Task<> saveService(const DatabaseService& db, QString salonId, std::optional<firestore::Map> shown,
                          MapPatch patch, std::optional<OptionStepsEdit> steps);
// Removes the service and then deletes its gallery images. A service already gone changes nothing.
QCoro::Task<> deleteService(const DatabaseService& db, QString salonId, firestore::Map shown);

// Adds a pack or applies the patch to the one the owner edited ("not-found" when it is gone).
QCoro::Task<> savePack(const DatabaseService& db, QString salonId, std::optional<firestore::Map> shown,
                       MapPatch patch);
// Removes the pack; one already gone changes nothing.
QCoro::Task<> deletePack(const DatabaseService& db, QString salonId, firestore::Map shown);

// Moves the member one place up (step -1) or down (+1) in the ranking of the service named
// serviceName (memberPriority), ranking the team as given; a move past either end writes nothing.
QCoro::Task<> moveMemberPriority(const DatabaseService& db, QString salonId, QString serviceName,
                                 QList<TeamMemberModel> team, QString memberName, int step);

}  // namespace CatalogueChanges
