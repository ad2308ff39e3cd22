#include "support/await.h"
#include "transcription/multipart_form_data.h"
#include "transcription/streamed_request_body.h"

#include <QRegularExpression>
#include <QTest>

using namespace tavrel;

namespace {

// Everything the reading end delivers until the body ends.
QCoro::Task<QByteArray> readAll(ChunkReader reader) {
    QByteArray all;
    while (const auto chunk = co_await reader.next())
        all += *chunk;
    co_return all;
}

QCoro::Task<QList<QByteArray>> readChunks(ChunkReader reader) {
    QList<QByteArray> chunks;
    while (const auto chunk = co_await reader.next())
        chunks.append(*chunk);
    co_return chunks;
}

} // namespace

class TestRequestBodies : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void boundaryIsAFreshUpperCaseUUID() {
        const MultipartFormData first;
        const MultipartFormData second;
        const QRegularExpression form(QStringLiteral(
            "^Boundary-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
        QVERIFY2(form.match(first.boundary()).hasMatch(), qPrintable(first.boundary()));
        QVERIFY(first.boundary() != second.boundary());
        QCOMPARE(first.contentType(),
                 QByteArray("multipart/form-data; boundary=") + first.boundary().toUtf8());
        QVERIFY(first.head().isEmpty());
    }

    void headHoldsFieldsThenTheFileHeaderAndTheClosingLineEndsTheFile() {
        MultipartFormData form;
        form.appendField(QStringLiteral("model"), QStringLiteral("m1"));
        form.appendField(QStringLiteral("note"), QStringLiteral("é"));
        form.appendFileHeader(QStringLiteral("file"), QStringLiteral("audio.wav"),
                              QStringLiteral("audio/wav"));
        const QByteArray b = form.boundary().toUtf8();

        QCOMPARE(form.head(), "--" + b + "\r\n" +
                                  "Content-Disposition: form-data; name=\"model\"\r\n"
                                  "\r\n"
                                  "m1\r\n"
                                  "--" +
                                  b + "\r\n" +
                                  "Content-Disposition: form-data; name=\"note\"\r\n"
                                  "\r\n"
                                  "\xC3\xA9\r\n"
                                  "--" +
                                  b + "\r\n" +
                                  "Content-Disposition: form-data; name=\"file\"; "
                                  "filename=\"audio.wav\"\r\n"
                                  "Content-Type: audio/wav\r\n"
                                  "\r\n");
        QCOMPARE(form.closingLine(), "\r\n--" + b + "--\r\n");
    }

    void headWithoutFieldsIsTheFileHeaderAlone() {
        MultipartFormData form;
        form.appendFileHeader(QStringLiteral("file"), QStringLiteral("audio.pcm"),
                              QStringLiteral("application/octet-stream"));
        QCOMPARE(form.head(), "--" + form.boundary().toUtf8() +
                                  "\r\nContent-Disposition: form-data; name=\"file\"; "
                                  "filename=\"audio.pcm\"\r\nContent-Type: "
                                  "application/octet-stream\r\n\r\n");
    }

    void namesAndValuesGoInUnchanged() {
        MultipartFormData form;
        const QString value = QStringLiteral(" say \"hi\"\r\nthen\n--") + form.boundary();
        form.appendField(QStringLiteral("a\"b"), value);
        QCOMPARE(form.head(), "--" + form.boundary().toUtf8() +
                                  "\r\nContent-Disposition: form-data; name=\"a\"b\"\r\n\r\n" +
                                  value.toUtf8() + "\r\n");
    }

    void streamedBodyDeliversWritesInOrderThenEnds() {
        StreamedRequestBody body;
        auto reading = readChunks(body.takeInputStream());
        body.write("head");
        body.write({});
        body.write("audio");
        body.finish();
        body.write("late");
        QCOMPARE(testing::await(std::move(reading)), (QList<QByteArray>{"head", "audio"}));
    }

    void finishRightAfterCreationGivesAnEmptyBody() {
        StreamedRequestBody body;
        body.finish();
        QCOMPARE(testing::await(readAll(body.takeInputStream())), QByteArray());
    }
};

QTEST_GUILESS_MAIN(TestRequestBodies)
#include "tst_request_bodies.moc"
