#pragma once

#include <QByteArray>
#include <QString>

namespace tavrel {

// The boundary of one multipart/form-data request and its head: the text fields, then the
// header of the single file part. The file's bytes follow the head, then the closing line.
// Names and values go in unchanged: no quoting, escaping or trimming.
class MultipartFormData {
public:
    // A fresh boundary, "Boundary-" and a new upper-case UUID, so two requests never share one.
    MultipartFormData();

    const QString& boundary() const { return m_boundary; }
    const QByteArray& head() const { return m_head; }

    void appendField(const QString& name, const QString& value);
    // The last piece of the head.
    void appendFileHeader(const QString& name, const QString& fileName, const QString& contentType);

    // Ends the file data and the body.
    QByteArray closingLine() const;
    // The request's "Content-Type" value.
    QByteArray contentType() const;

private:
    QString m_boundary;
    QByteArray m_head;
};

} // namespace tavrel
