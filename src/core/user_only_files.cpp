#include "core/user_only_files.h"

#include "core/log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrel {

namespace {

const Logger log("UserOnlyFiles");

void restrictToOwner(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat status {};
    if (::stat(native.constData(), &status) != 0 || (status.st_mode & 077) == 0)
        return;
    if (::chmod(native.constData(), status.st_mode & 0700) != 0)
        log.error(QStringLiteral("Could not make %1 private: %2")
                      .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
}

} // namespace

void makeUserOnlyFolder(const QString& folder) {
    if (!QFileInfo::exists(folder)) {
        QDir().mkpath(QFileInfo(folder).absolutePath());
        ::mkdir(QFile::encodeName(folder).constData(), 0700);
    }
    restrictToOwner(folder);
}

void makeUserOnlyFile(const QString& path) {
    if (!QFileInfo::exists(path)) {
        const int made = ::open(QFile::encodeName(path).constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (made >= 0)
            ::close(made);
    }
    restrictToOwner(path);
}

} // namespace tavrel
