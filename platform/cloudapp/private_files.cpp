#include "platform/cloudapp/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace cloudapp {

bool makePrivateFolder(const QString& folder) {
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    if (!QFileInfo(path).isDir()) {
        const QString parent = QFileInfo(path).path();
        if (parent != path && !QFileInfo(parent).isDir() && !makePrivateFolder(parent)) return false;
        if (!QDir().mkdir(path) && !QFileInfo(path).isDir()) return false;
    }
    return QFile::setPermissions(path, kOwnerOnlyFolder);
}

}  // namespace cloudapp
