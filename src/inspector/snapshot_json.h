#pragma once

#include "core/errors.h"
#include "inspector/cursor_context_snapshot.h"

#include <QByteArray>

namespace tavrel {

// A snapshot's JSON that does not decode, or a snapshot that has no JSON form.
class SnapshotCodingError : public Error {
public:
    using Error::Error;
};

// Pretty-printed JSON, the keys of every object sorted, "/" unescaped, absent values left out,
// arrays always written, the id in upper case and the date in UTC to the second.
// Throws SnapshotCodingError when a text is not well-formed Unicode.
QByteArray encodeSnapshot(const CursorContextSnapshot& snapshot);

// The same form back; a missing required key or a value of the wrong type fails as a whole
// with SnapshotCodingError.
CursorContextSnapshot decodeSnapshot(const QByteArray& json);

} // namespace tavrel
