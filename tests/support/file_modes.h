#pragma once

#include <QFile>
#include <QString>
#include <sys/stat.h>

namespace tavrel::testing {

// The permission bits of a file or folder, or -1 when it is missing.
inline int modeOf(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return int(status.st_mode & 07777);
}

// Opens folder and the file in it to everyone, as earlier versions left them (0755 and 0644).
[[nodiscard]] inline bool openToEveryone(const QString& folder, const QString& file) {
    return ::chmod(QFile::encodeName(folder).constData(), 0755) == 0 &&
           ::chmod(QFile::encodeName(file).constData(), 0644) == 0;
}

} // namespace tavrel::testing
