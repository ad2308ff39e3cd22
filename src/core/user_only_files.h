#pragma once

#include <QString>

namespace tavrel {

// Files that name what the user dictated or where they pasted it: only the user may read them.
// Both also close what an earlier version left open to the group or to others.

// Makes folder (and its missing parents, as usual) with 0700, or clears the group's and others'
// bits of the one there.
void makeUserOnlyFolder(const QString& folder);
// Creates path empty with 0600, so it is never readable by others, not even briefly; or clears
// the group's and others' bits of the file there.
void makeUserOnlyFile(const QString& path);

} // namespace tavrel
