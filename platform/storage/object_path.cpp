/*
 * Refuses an object path at the first rule it breaks, naming the path and the reason in the error;
 * a path that passes is left exactly as given, not normalised.
 */
#include "platform/storage/object_path.h"

#include "platform/async/cloud_error.h"

#include <QStringList>

namespace storage {

namespace {

[[noreturn]] void refuse(const QString& objectPath, const char* why) {
    throw async::CloudError(QStringLiteral("invalid-argument"),
                            QStringLiteral("invalid object path \"%1\": %2").arg(objectPath, QLatin1String(why)));
}

}  // namespace

void checkObjectPath(const QString& objectPath) {
    if (objectPath.isEmpty()) refuse(objectPath, "empty");
    if (objectPath.contains(QLatin1Char('\\'))) refuse(objectPath, "backslash");
    for (QChar c : objectPath)
        if (c.category() == QChar::Other_Control) refuse(objectPath, "control character");
    // The split keeps empty parts, so "/a", "a/" and "a//b" each yield an empty segment and are
    // refused.
    for (const QString& segment : objectPath.split(QLatin1Char('/'))) {
        if (segment.isEmpty()) refuse(objectPath, "empty segment, or an absolute path");
        if (segment == QLatin1String(".") || segment == QLatin1String("..")) refuse(objectPath, "relative segment");
    }
}

}  // namespace storage
