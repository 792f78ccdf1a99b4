/*
 * Checks and takes apart slash-separated document and collection paths and dotted field paths, and
 * makes new document ids. documentPath and collectionPath share one walk over the text that counts
 * segments, and differ only in whether the count must be even or odd. parent, lastSegment and
 * isUnder check nothing, so they expect a path those two have already normalised.
 */
#include "platform/firestore/paths.h"

#include "platform/async/cloud_error.h"

#include <QRandomGenerator>

namespace firestore::paths {

namespace {

[[noreturn]] void invalid(const QString& what) {
    throw async::CloudError(QStringLiteral("invalid-argument"), what);
}

// Without one leading and one trailing slash.
QStringView trimmed(const QString& path) {
    QStringView view(path);
    if (view.startsWith(u'/')) view = view.mid(1);
    if (view.endsWith(u'/')) view.chop(1);
    return view;
}

// The path without its outer slashes; every segment checked, counted without being copied.
QString checked(const QString& path, bool wantDocument) {
    const QStringView view = trimmed(path);
    qsizetype count = 1;
    bool empty = view.isEmpty();
    for (qsizetype i = 0; i < view.size() && !empty; ++i) {
        if (view[i] != u'/') continue;
        ++count;
        empty = i + 1 == view.size() || view[i + 1] == u'/';
    }
    // The front test catches "//a": one slash is trimmed, and the loop looks only at what follows
    // a slash, so it lets "/a" through.
    if (view.isEmpty() || view.front() == u'/' || empty) invalid(QStringLiteral("\"%1\" has an empty segment").arg(path));
    // "a/b/c" has two slashes, so count goes from 1 to 3: odd, a collection.
    if ((count % 2 == 0) != wantDocument) {
        invalid(QStringLiteral("\"%1\" is not a %2 path")
                    .arg(path, wantDocument ? QStringLiteral("document") : QStringLiteral("collection")));
    }
    return view.size() == path.size() ? path : view.toString();
}

}  // namespace

QStringList segments(const QString& path) {
    const QStringView view = trimmed(path);
    QStringList parts;
    // Splitting an empty view still gives one empty part, so "" and "/" throw here too.
    for (QStringView part : view.split(u'/')) {
        if (part.isEmpty()) invalid(QStringLiteral("\"%1\" has an empty segment").arg(path));
        parts.append(part.toString());
    }
    return parts;
}

QString documentPath(const QString& path) { return checked(path, true); }
QString collectionPath(const QString& path) { return checked(path, false); }

QString parent(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash);
}

QString lastSegment(const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); }

bool isUnder(const QString& path, const QString& prefix) {
    if (!path.startsWith(prefix)) return false;
    // A path that starts with prefix but differs in size is longer, so the index is in range.
    return path.size() == prefix.size() || path.at(prefix.size()) == u'/';
}

QString autoId() {
    static constexpr char16_t alphabet[] =
        u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString id(20, Qt::Uninitialized);
    // bounded(62) gives 0 to 61, which leaves out the array's closing null character.
    for (QChar& c : id) c = QChar(alphabet[QRandomGenerator::global()->bounded(62)]);
    return id;
}

QStringList fieldPath(const QString& dotted) {
    const QStringList names = dotted.split(u'.');
    for (const QString& name : names) {
        if (name.isEmpty()) invalid(QStringLiteral("\"%1\" is not a valid field path").arg(dotted));
    }
    return names;
}

}  // namespace firestore::paths
