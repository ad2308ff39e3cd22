#pragma once

#include "core/async/chunk_stream.h"
#include "core/errors.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <exception>

namespace tavrel::testing {

// Everything a recording's stream delivered, and how it ended.
struct StreamEnd {
    QList<QByteArray> chunks;
    std::exception_ptr error;

    QByteArray joined() const {
        QByteArray all;
        for (const auto& chunk : chunks)
            all += chunk;
        return all;
    }

    QString errorText() const {
        try {
            if (error)
                std::rethrow_exception(error);
        } catch (const Error& e) {
            return e.userFacingDescription();
        }
        return {};
    }
};

inline QCoro::Task<StreamEnd> readAll(ChunkReader reader) {
    StreamEnd end;
    try {
        while (auto chunk = co_await reader.next())
            end.chunks << *chunk;
    } catch (...) {
        end.error = std::current_exception();
    }
    co_return end;
}

} // namespace tavrel::testing
