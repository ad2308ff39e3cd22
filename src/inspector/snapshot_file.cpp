#include "inspector/snapshot_file.h"

#include "inspector/snapshot_json.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace tavrel {

namespace {

constexpr QFile::Permissions userOnlyFolder =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions userOnlyFile = QFile::ReadOwner | QFile::WriteOwner;

// Texts from other applications must not turn into path separators.
QString fileNamePart(QString text) {
    return text.replace(QLatin1Char('/'), QLatin1Char('-')).remove(QChar(0));
}

} // namespace

QString snapshotsDirectory() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/fr.tavrel.vivazid/PasteContextSnapshots");
}

QString regressionFixturesFolder() {
    return QStringLiteral("tests/inspector/paste_context_fixtures");
}

QString snapshotFileName(const CursorContextSnapshot& snapshot) {
    const QString application = snapshot.app.bundleIdentifier.value_or(
        snapshot.app.name.value_or(QStringLiteral("unknown")));
    const QString role = snapshot.element.role.value_or(QStringLiteral("element"));
    const QString date =
        snapshot.capturedAt.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HHmmss"));
    return fileNamePart(application) + QLatin1Char('_') + fileNamePart(role) + QLatin1Char('_') +
           date + QStringLiteral(".json");
}

bool ensureSnapshotsFolder(const QString& directory) {
    if (QFileInfo(directory).isDir())
        return true;
    return QDir().mkpath(directory) && QFile::setPermissions(directory, userOnlyFolder);
}

QString writeSnapshotFile(const QString& directory, const CursorContextSnapshot& snapshot) {
    if (!ensureSnapshotsFolder(directory))
        throw Error(QStringLiteral("The folder %1 could not be created.").arg(directory));
    const QByteArray bytes = encodeSnapshot(snapshot);
    const QString path = QDir(directory).filePath(snapshotFileName(snapshot));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(userOnlyFile) ||
        file.write(bytes) != bytes.size() || !file.commit())
        throw Error(file.errorString());
    return path;
}

} // namespace tavrel
