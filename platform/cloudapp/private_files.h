#pragma once

#include <QFileDevice>
#include <QString>

namespace cloudapp {

// What the data folder holds (password digests, clients' names and numbers, one-time codes) is
// for the user who runs the program alone: folders 0700, files 0600.
inline constexpr QFileDevice::Permissions kOwnerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
inline constexpr QFileDevice::Permissions kOwnerOnlyFolder = kOwnerOnlyFile | QFileDevice::ExeOwner;

// Creates folder and every missing folder above it, each for the owner alone, and makes folder
// itself the owner's alone when it already existed. False when one of them could not be made.
bool makePrivateFolder(const QString& folder);

}  // namespace cloudapp
