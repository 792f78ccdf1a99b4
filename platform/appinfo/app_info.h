#pragma once

#include <QString>

namespace appinfo {

// The running program's version ("1.0.0"), as the build's project version sets it; the version
// check compares it with the minimum stored in the cloud.
QString runningVersion();

}  // namespace appinfo
