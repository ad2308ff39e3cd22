#pragma once

#include "core/errors.h"
#include "inspector/cursor_context_snapshot.h"

#include <QString>

namespace tavrel {

// The folder of saved snapshots: "PasteContextSnapshots" in Tavrel's data folder.
QString snapshotsDirectory();

// Where snapshots kept as regression tests live, relative to the top of Tavrel's source tree:
// the tests replay each through the production rules to its expected result.
QString regressionFixturesFolder();

// <application>_<role>_<UTC date>T<hhmmss>.json; the same snapshot always gets the same name.
QString snapshotFileName(const CursorContextSnapshot& snapshot);

// Creates the folder, user-only, with the folders above it when it is missing; false when it
// cannot be created.
bool ensureSnapshotsFolder(const QString& directory);

// Creates the folder (user-only) when missing, then writes the encoded snapshot atomically
// (user-only), replacing a file of the same name. Gives the file's path; throws an Error with
// the reason when the folder, the encoding or the write fails, leaving no partial file.
QString writeSnapshotFile(const QString& directory, const CursorContextSnapshot& snapshot);

} // namespace tavrel
