/*
 * Prepares a folder for private files by creating it or by checking the one that is there. An
 * existing folder is only inspected, never changed; a missing one is built from the top down with
 * owner-only rights. System errors are turned into CloudError codes that callers can tell apart.
 */
#include "platform/cloudapp/private_files.h"

#include "platform/async/cloud_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace cloudapp {

namespace {

async::CloudError systemFailure(const QString& what, int error) {
    QString code = u"unavailable"_s;
    // Missing rights and a read-only file system share one code; a full disk and an exhausted
    // quota share the other. The rest stays "unavailable".
    if (error == EACCES || error == EPERM || error == EROFS) code = u"permission-denied"_s;
    if (error == ENOSPC || error == EDQUOT) code = u"resource-exhausted"_s;
    return async::CloudError(code, u"%1 (%2)"_s.arg(what, QString::fromLocal8Bit(std::strerror(error))));
}

// Creates path and the missing folders above it, each for the owner alone whatever the umask.
void createFolders(const QString& path) {
    if (QFileInfo(path).isDir()) return;
    // Parents come first: for /home/u/a/b with only /home/u present, a is made and then b. The
    // recursion ends at an existing folder or at the root, which is its own parent.
    const QString parent = QFileInfo(path).path();
    if (parent != path) createFolders(parent);
    const QByteArray name = QFile::encodeName(path);
    // EEXIST is accepted when the path is now a folder, since another process may have created it
    // after the check above.
    if (::mkdir(name.constData(), S_IRWXU) != 0 && !(errno == EEXIST && QFileInfo(path).isDir()))
        throw systemFailure(u"cannot create the folder %1"_s.arg(path), errno);
    ::chmod(name.constData(), S_IRWXU);
}

}  // namespace

void usePrivateFolder(const QString& folder) {
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    struct stat info {};
    // stat follows symbolic links, so a link to a folder is judged by the folder it points to.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        if (errno != ENOENT) throw systemFailure(u"cannot use the folder %1"_s.arg(path), errno);
        createFolders(path);
        return;
    }
    if (!S_ISDIR(info.st_mode)) throw async::CloudError(u"unavailable"_s, u"%1 is not a folder"_s.arg(path));
    if (info.st_uid != ::geteuid())
        throw async::CloudError(u"permission-denied"_s,
                                u"the folder %1 belongs to another user, so it is not used: what the program keeps "
                                "there would not be yours alone. Choose a folder of your own."_s.arg(path));
    // Only the write bits of group and others count: 0755 passes, while 0775 is refused and shown
    // as 775.
    if (info.st_mode & (S_IWGRP | S_IWOTH))
        throw async::CloudError(u"permission-denied"_s,
                                u"the folder %1 can be written by other users (its mode is %2), so it is not used: they "
                                "could remove or replace what the program keeps there. Make it yours alone "
                                "(chmod 700) or choose another folder."_s.arg(path, QString::number(info.st_mode & 07777, 8)));
}

}  // namespace cloudapp
