#pragma once

#include <QString>
#include <QStringList>

// Paths of documents and collections ("salons/abc/teamMembers/x") and field paths ("a.b").
namespace firestore::paths {

// The segments of a path; throws CloudError "invalid-argument" for an empty path or segment.
QStringList segments(const QString& path);

// Validated, normalised paths (no leading or trailing slash). A document path has an even
// number of segments, a collection path an odd one; anything else is "invalid-argument".
QString documentPath(const QString& path);
QString collectionPath(const QString& path);

QString parent(const QString& path);    // "" for a top-level collection
QString lastSegment(const QString& path);

// Whether path is prefix itself or lies below it, segment by segment ("users/a" is under
// "users" but not under "use").
bool isUnder(const QString& path, const QString& prefix);

// A new document id: 20 letters and digits, as the cloud service makes them.
QString autoId();

// A dotted field path split into its names; throws "invalid-argument" for an empty name.
QStringList fieldPath(const QString& dotted);

}  // namespace firestore::paths
