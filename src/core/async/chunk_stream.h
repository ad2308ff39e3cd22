#pragma once

#include "core/async/async_slot.h"

#include <QByteArray>
#include <QCoroTask>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <utility>

namespace tavrel {

namespace detail {
struct ChunkStreamState;
}

// Producer side of a chunk stream: callable from any thread, unbounded buffering.
class ChunkWriter {
public:
    ChunkWriter() = default;

    void yield(QByteArray chunk) const;
    // Ends the stream normally once the buffered chunks are read.
    void finish() const;
    // Ends the stream with an error, delivered after the buffered chunks.
    void fail(std::exception_ptr error) const;
    // Called once, on whichever thread ends the stream or drops the reader.
    void onTermination(std::function<void()> handler) const;
    // True once the stream has ended or its reader has gone away.
    bool isTerminated() const;

private:
    friend std::pair<ChunkWriter, class ChunkReader> makeChunkStream();
    explicit ChunkWriter(std::shared_ptr<detail::ChunkStreamState> state)
        : m_state(std::move(state)) {}
    std::shared_ptr<detail::ChunkStreamState> m_state;
};

// Consumer side: one reader, awaited on the main thread.
class ChunkReader {
public:
    ChunkReader() = default;
    ChunkReader(ChunkReader&&) noexcept = default;
    ChunkReader& operator=(ChunkReader&& other) noexcept;
    ChunkReader(const ChunkReader&) = delete;
    ChunkReader& operator=(const ChunkReader&) = delete;
    ~ChunkReader();

    // The next chunk, or nothing at the normal end; rethrows the stream's error once.
    // Throws CancellationError (and ends the stream) when token fires while waiting.
    QCoro::Task<std::optional<QByteArray>> next(std::stop_token token = {});

    bool isValid() const { return m_state != nullptr; }

private:
    friend std::pair<ChunkWriter, ChunkReader> makeChunkStream();
    explicit ChunkReader(std::shared_ptr<detail::ChunkStreamState> state)
        : m_state(std::move(state)) {}
    void release();
    std::shared_ptr<detail::ChunkStreamState> m_state;
};

std::pair<ChunkWriter, ChunkReader> makeChunkStream();

// A stream that yields one chunk and ends.
ChunkReader singleChunkStream(QByteArray chunk);

} // namespace tavrel
