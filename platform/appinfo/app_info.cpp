#include "platform/appinfo/app_info.h"

namespace appinfo {

// CORVANE_VERSION comes from the CMake project version, for this file alone, so that a new
// version rebuilds one file.
QString runningVersion() { return QStringLiteral(CORVANE_VERSION); }

}  // namespace appinfo
