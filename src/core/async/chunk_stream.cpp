#include "core/async/chunk_stream.h"

#include <mutex>

namespace tavrel {

namespace detail {

struct ChunkStreamState {
    std::mutex mutex;
    std::deque<QByteArray> chunks;
    bool finished = false;
    bool terminated = false;
    std::exception_ptr error;
    std::shared_ptr<AsyncSlot<void>> waiter;
    std::function<void()> onTermination;

    // Marks the stream ended; returns the handler to run outside the lock.
    std::function<void()> terminateLocked() {
        if (terminated)
            return {};
        terminated = true;
        return std::exchange(onTermination, {});
    }

    std::shared_ptr<AsyncSlot<void>> takeWaiterLocked() { return std::exchange(waiter, nullptr); }
};

} // namespace detail

namespace {

void wake(const std::shared_ptr<AsyncSlot<void>>& waiter) {
    if (waiter)
        waiter->complete();
}

void run(const std::function<void()>& handler) {
    if (handler)
        handler();
}

} // namespace

void ChunkWriter::yield(QByteArray chunk) const {
    std::shared_ptr<AsyncSlot<void>> waiter;
    {
        std::lock_guard lock(m_state->mutex);
        if (m_state->finished || m_state->terminated)
            return;
        m_state->chunks.push_back(std::move(chunk));
        waiter = m_state->takeWaiterLocked();
    }
    wake(waiter);
}

void ChunkWriter::finish() const {
    std::shared_ptr<AsyncSlot<void>> waiter;
    std::function<void()> handler;
    {
        std::lock_guard lock(m_state->mutex);
        if (m_state->finished)
            return;
        m_state->finished = true;
        waiter = m_state->takeWaiterLocked();
        handler = m_state->terminateLocked();
    }
    wake(waiter);
    run(handler);
}

void ChunkWriter::fail(std::exception_ptr error) const {
    std::shared_ptr<AsyncSlot<void>> waiter;
    std::function<void()> handler;
    {
        std::lock_guard lock(m_state->mutex);
        if (m_state->finished)
            return;
        m_state->finished = true;
        m_state->error = std::move(error);
        waiter = m_state->takeWaiterLocked();
        handler = m_state->terminateLocked();
    }
    wake(waiter);
    run(handler);
}

void ChunkWriter::onTermination(std::function<void()> handler) const {
    {
        std::lock_guard lock(m_state->mutex);
        if (!m_state->terminated) {
            m_state->onTermination = std::move(handler);
            return;
        }
    }
    run(handler);
}

bool ChunkWriter::isTerminated() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->terminated;
}

ChunkReader& ChunkReader::operator=(ChunkReader&& other) noexcept {
    if (this != &other) {
        release();
        m_state = std::move(other.m_state);
    }
    return *this;
}

ChunkReader::~ChunkReader() {
    release();
}

void ChunkReader::release() {
    if (!m_state)
        return;
    std::function<void()> handler;
    {
        std::lock_guard lock(m_state->mutex);
        m_state->chunks.clear();
        handler = m_state->terminateLocked();
    }
    run(handler);
    m_state.reset();
}

QCoro::Task<std::optional<QByteArray>> ChunkReader::next(std::stop_token token) {
    auto state = m_state;
    for (;;) {
        std::shared_ptr<AsyncSlot<void>> waiter;
        {
            std::lock_guard lock(state->mutex);
            if (!state->chunks.empty()) {
                QByteArray chunk = std::move(state->chunks.front());
                state->chunks.pop_front();
                co_return chunk;
            }
            if (state->error)
                std::rethrow_exception(std::exchange(state->error, nullptr));
            if (state->finished)
                co_return std::nullopt;
            waiter = AsyncSlot<void>::create();
            state->waiter = waiter;
        }
        try {
            co_await waiter->wait(token);
        } catch (const CancellationError&) {
            std::function<void()> handler;
            {
                std::lock_guard lock(state->mutex);
                state->finished = true;
                state->chunks.clear();
                handler = state->terminateLocked();
            }
            run(handler);
            throw;
        }
    }
}

std::pair<ChunkWriter, ChunkReader> makeChunkStream() {
    auto state = std::make_shared<detail::ChunkStreamState>();
    return {ChunkWriter(state), ChunkReader(state)};
}

ChunkReader singleChunkStream(QByteArray chunk) {
    auto [writer, reader] = makeChunkStream();
    writer.yield(std::move(chunk));
    writer.finish();
    return std::move(reader);
}

} // namespace tavrel
