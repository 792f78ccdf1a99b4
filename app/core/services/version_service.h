#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

// Whether the running build is older than the minimum that the service still accepts (document
// `config/app`, key `minDesktopVersion`).
class VersionService {
public:
    // Never fails: any problem (no document, no network, a malformed minimum) means no.
    static QCoro::Task<bool> needsForceUpdate();

private:
    // Compares the first three dot-separated numbers; throws when a piece is not a whole number.
    static bool isVersionLower(const QString& current, const QString& minimum);
};
