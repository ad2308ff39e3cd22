#pragma once

#include "core/async/chunk_stream.h"

#include <QByteArray>

namespace tavrel {

// A request body still being written while its request runs. Writing only queues the bytes, in
// order, for the HTTP client to send, so a slow network never blocks the writer. Nothing is
// reported to the writer: once the request has ended, later bytes are dropped silently.
class StreamedRequestBody {
public:
    StreamedRequestBody();

    // The reading end, handed once to the HTTP client as the request's body.
    ChunkReader takeInputStream();

    // Queues a copy of bytes; an empty buffer sends nothing. Any thread.
    void write(QByteArray bytes) const;
    // Ends the body after every byte written before. Any thread; later calls do nothing.
    void finish() const;

private:
    ChunkWriter m_output;
    ChunkReader m_input;
};

} // namespace tavrel
