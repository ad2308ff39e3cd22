#include "transcription/voxtral_client.h"

#include "core/log.h"
#include "core/step_span.h"
#include "credentials/stored_api_key.h"
#include "credentials/transcription_error.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>
#include <limits>

namespace tavrel {

namespace {

const Logger log("VoxtralClient");

constexpr auto provider = APIKeyProvider::mistral;
constexpr quint64 riffHeaderRemainder = 36;

void appendUInt32(QByteArray& bytes, quint32 value) {
    char field[4];
    qToLittleEndian(value, field);
    bytes.append(field, 4);
}

void appendUInt16(QByteArray& bytes, quint16 value) {
    char field[2];
    qToLittleEndian(value, field);
    bytes.append(field, 2);
}

} // namespace

RecordingTooLongError::RecordingTooLongError()
    : Error(QStringLiteral("Recording too long to send to Mistral AI")) {}

VoxtralClient::VoxtralClient(std::optional<QString> languageCode, HttpClient& session,
                             QUrl endpoint)
    : m_languageCode(std::move(languageCode)), m_session(session), m_endpoint(std::move(endpoint)) {
}

MultipartFormData VoxtralClient::makeFormHead(const QStringList& keyterms) const {
    MultipartFormData form;
    form.appendField(QStringLiteral("model"), QStringLiteral("voxtral-small-transcribe-3-0"));
    form.appendField(QStringLiteral("temperature"), QStringLiteral("0"));
    for (const QString& term : keyterms)
        form.appendField(QStringLiteral("context_bias"), term);
    if (m_languageCode)
        form.appendField(QStringLiteral("language"), *m_languageCode);
    form.appendFileHeader(QStringLiteral("file"), QStringLiteral("audio.wav"),
                          QStringLiteral("audio/wav"));
    return form;
}

QByteArray VoxtralClient::wavHeader(quint64 pcmByteCount) {
    if (pcmByteCount > std::numeric_limits<quint32>::max() - riffHeaderRemainder)
        throw RecordingTooLongError();
    QByteArray header;
    header.reserve(44);
    header.append("RIFF");
    appendUInt32(header, quint32(pcmByteCount + riffHeaderRemainder));
    header.append("WAVE");
    header.append("fmt ");
    appendUInt32(header, 16);    // format chunk size
    appendUInt16(header, 1);     // integer PCM
    appendUInt16(header, 1);     // channels
    appendUInt32(header, 16000); // samples per second
    appendUInt32(header, 32000); // bytes per second
    appendUInt16(header, 2);     // bytes per sample frame
    appendUInt16(header, 16);    // bits per sample
    header.append("data");
    appendUInt32(header, quint32(pcmByteCount));
    return header;
}

QByteArray VoxtralClient::wavData(const QByteArray& pcm) {
    return wavHeader(quint64(pcm.size())) + pcm;
}

QCoro::Task<QString> VoxtralClient::transcribe(ChunkReader audio, QStringList keyterms,
                                               std::stop_token token) {
    // Throws before the audio is read.
    const QString key = storedAPIKey(provider);
    QByteArray pcm;
    while (const std::optional<QByteArray> chunk = co_await audio.next(token))
        pcm.append(*chunk);
    audio = ChunkReader();
    if (token.stop_requested())
        throw CancellationError();

    const MultipartFormData form = makeFormHead(keyterms);
    HttpRequest request;
    request.method = "POST";
    request.url = m_endpoint;
    request.timeout = std::chrono::seconds(60);
    request.headers.append({"Content-Type", form.contentType()});
    request.headers.append({"Authorization", "Bearer " + key.toUtf8()});
    StepSpan closing(log, QStringLiteral("closing the upload"));
    QByteArray body = form.head() + wavData(pcm) + form.closingLine();
    pcm = QByteArray();
    closing.end();

    const HttpResponse response =
        co_await m_session.upload(std::move(request), std::move(body), token);
    if (response.statusCode < 100)
        throw TranscriptionError::invalidResponse(provider);
    if (response.statusCode < 200 || response.statusCode > 299)
        throw TranscriptionError::requestFailed(provider, response.statusCode,
                                                serverMessage(response.body, key));
    StepSpan parsing(log, QStringLiteral("answer parsed"));
    const std::optional<QString> transcript = transcriptFromReply(response.body);
    parsing.end();
    if (!transcript)
        throw TranscriptionError::invalidResponse(provider);
    co_return *transcript;
}

std::optional<QString> VoxtralClient::transcriptFromReply(const QByteArray& body) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonValue text = document.object().value(QStringLiteral("text"));
    if (!text.isString())
        return std::nullopt;
    return text.toString();
}

} // namespace tavrel
