#include "transcription/multipart_form_data.h"

#include <QUuid>

namespace tavrel {

namespace {

const QString crlf = QStringLiteral("\r\n");

} // namespace

MultipartFormData::MultipartFormData()
    : m_boundary(QStringLiteral("Boundary-") +
                 QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()) {}

void MultipartFormData::appendField(const QString& name, const QString& value) {
    const QString piece = QStringLiteral("--") + m_boundary + crlf +
                          QStringLiteral("Content-Disposition: form-data; name=\"") + name +
                          QStringLiteral("\"") + crlf + crlf + value + crlf;
    m_head.append(piece.toUtf8());
}

void MultipartFormData::appendFileHeader(const QString& name, const QString& fileName,
                                         const QString& contentType) {
    const QString piece = QStringLiteral("--") + m_boundary + crlf +
                          QStringLiteral("Content-Disposition: form-data; name=\"") + name +
                          QStringLiteral("\"; filename=\"") + fileName + QStringLiteral("\"") +
                          crlf + QStringLiteral("Content-Type: ") + contentType + crlf + crlf;
    m_head.append(piece.toUtf8());
}

QByteArray MultipartFormData::closingLine() const {
    return (crlf + QStringLiteral("--") + m_boundary + QStringLiteral("--") + crlf).toUtf8();
}

QByteArray MultipartFormData::contentType() const {
    return QByteArrayLiteral("multipart/form-data; boundary=") + m_boundary.toUtf8();
}

} // namespace tavrel
