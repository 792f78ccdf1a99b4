#pragma once

#include <QFileDevice>
#include <QString>

namespace cloudapp {

// What the data folder holds (password digests, clients' names and numbers, one-time codes) is
// for the user who runs the program alone: folders 0700, files 0600.
inline constexpr QFileDevice::Permissions kOwnerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
inline constexpr QFileDevice::Permissions kOwnerOnlyFolder = kOwnerOnlyFile | QFileDevice::ExeOwner;

// Makes folder ready to hold private files. A folder that does not exist is created, with every
// missing folder above it, for the owner alone. A folder that exists is the user's choice and
// is used as it is, its permissions untouched, when it is safe: a folder of the user's own that
// no other user can write to. Throws CloudError with the reason otherwise: "permission-denied"
// for a folder of another user or one others can write to, or one that cannot be created for
// want of rights; "resource-exhausted" when the disk is full; "unavailable" for anything else.
void usePrivateFolder(const QString& folder);

}  // namespace cloudapp
