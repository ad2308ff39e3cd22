#pragma once

#include "credentials/api_key_provider.h"
#include "credentials/keychain.h"
#include "support/await.h"
#include "support/imitation_server.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <exception>
#include <optional>

namespace tavrel::testing {

inline void storeKey(APIKeyProvider provider, const QString& key) {
    Keychain().set(key, keychainAccount(provider));
}

// The error a task ended with, or nothing when it succeeded.
template <typename T> std::exception_ptr failureOf(QCoro::Task<T> task) {
    try {
        testing::await(std::move(task));
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// The error as E, or nothing when it is of another type.
template <typename E> std::optional<E> errorAs(const std::exception_ptr& error) {
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const E& expected) {
        return expected;
    } catch (...) {
    }
    return std::nullopt;
}

// The boundary named in the request's "Content-Type" header.
inline QByteArray boundaryOf(const RecordedRequest& request) {
    const QByteArray type = request.header("Content-Type").value_or(QByteArray());
    const QByteArray marker = "boundary=";
    const auto at = type.indexOf(marker);
    return at < 0 ? QByteArray() : type.mid(at + marker.size());
}

// The (name, value) of every text field of a form head, in order; the file part's header ends
// the head and is left out.
inline QList<QPair<QByteArray, QByteArray>> formFields(const QByteArray& head,
                                                       const QByteArray& boundary) {
    QList<QPair<QByteArray, QByteArray>> fields;
    const QByteArray separator = "--" + boundary + "\r\n";
    const QByteArray prefix = "Content-Disposition: form-data; name=\"";
    qsizetype at = head.indexOf(separator);
    while (at >= 0) {
        const qsizetype start = at + separator.size();
        const qsizetype next = head.indexOf(separator, start);
        const QByteArray part = head.mid(start, next < 0 ? -1 : next - start);
        const qsizetype nameEnd = part.indexOf('"', prefix.size());
        const QByteArray name = part.mid(prefix.size(), nameEnd - prefix.size());
        if (part.mid(nameEnd, 3) == "\"\r\n") {
            const qsizetype valueStart = part.indexOf("\r\n\r\n") + 4;
            fields.append({name, part.mid(valueStart, part.size() - valueStart - 2)});
        }
        at = next;
    }
    return fields;
}

} // namespace tavrel::testing
