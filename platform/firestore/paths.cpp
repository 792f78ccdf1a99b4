#include "platform/firestore/paths.h"

#include "platform/async/cloud_error.h"

#include <QRandomGenerator>

namespace firestore::paths {

namespace {

[[noreturn]] void invalid(const QString& what) {
    throw async::CloudError(QStringLiteral("invalid-argument"), what);
}

QString checked(const QString& path, bool wantDocument) {
    const QStringList parts = segments(path);
    if ((parts.size() % 2 == 0) != wantDocument) {
        invalid(QStringLiteral("\"%1\" is not a %2 path")
                    .arg(path, wantDocument ? QStringLiteral("document") : QStringLiteral("collection")));
    }
    return parts.join(u'/');
}

}  // namespace

QStringList segments(const QString& path) {
    QStringView view(path);
    if (view.startsWith(u'/')) view = view.mid(1);
    if (view.endsWith(u'/')) view.chop(1);
    QStringList parts;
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
    return path.size() == prefix.size() || path.at(prefix.size()) == u'/';
}

QString autoId() {
    static constexpr char16_t alphabet[] =
        u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString id(20, Qt::Uninitialized);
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
