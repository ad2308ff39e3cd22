#include "transcription/scribe_client.h"

#include "core/async/task.h"
#include "core/errors.h"
#include "core/log.h"
#include "core/step_span.h"
#include "credentials/stored_api_key.h"
#include "credentials/transcription_error.h"
#include "transcription/streamed_request_body.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <memory>

namespace tavrel {

namespace {

const Logger log("ScribeClient");

constexpr auto provider = APIKeyProvider::elevenLabs;

// Copies the audio into the body as it arrives; the closing line only after a normal end. The
// body always ends, also after a failure or a cancellation, and the audio is let go at once.
QCoro::Task<> pumpAudio(ChunkReader audio, std::shared_ptr<StreamedRequestBody> body,
                        QByteArray closingLine, std::stop_token token) {
    const auto finishBody = qScopeGuard([&body] { body->finish(); });
    while (!token.stop_requested()) {
        const std::optional<QByteArray> chunk = co_await audio.next(token);
        // A chunk already queued comes back without looking at the token.
        if (token.stop_requested())
            break;
        if (!chunk) {
            StepSpan closing(log, QStringLiteral("closing the upload"));
            body->write(closingLine);
            co_return;
        }
        body->write(*chunk);
    }
    throw CancellationError();
}

TaskHandle<void> startAudioPump(ChunkReader audio, std::shared_ptr<StreamedRequestBody> body,
                                QByteArray closingLine) {
    auto reader = std::make_shared<ChunkReader>(std::move(audio));
    return spawnMain([reader, body, closingLine](std::stop_token token) {
        return pumpAudio(std::move(*reader), body, closingLine, token);
    });
}

// How the pump ended: with the audio stream's error, or with none (a cancellation counts as
// none, also one the audio stream ended with when the recording was cancelled).
struct PumpEnd {
    std::exception_ptr audioError;
};

QCoro::Task<PumpEnd> stopAndWait(TaskHandle<void> pump) {
    pump.cancel();
    PumpEnd end;
    try {
        co_await pump.result();
    } catch (const CancellationError&) {
    } catch (...) {
        end.audioError = std::current_exception();
    }
    co_return end;
}

bool isPresent(const QJsonValue& value) {
    return !value.isUndefined() && !value.isNull();
}

} // namespace

ScribeClient::ScribeClient(std::optional<QString> languageCode,
                           std::optional<QString> transcriptEdit, HttpClient& session,
                           QUrl directEndpoint)
    : m_languageCode(std::move(languageCode)), m_transcriptEdit(std::move(transcriptEdit)),
      m_session(session), m_directEndpoint(std::move(directEndpoint)) {}

MultipartFormData ScribeClient::makeFormHead(const QStringList& keyterms) const {
    MultipartFormData form;
    form.appendField(QStringLiteral("model_id"), QStringLiteral("scribe_v2"));
    form.appendField(QStringLiteral("file_format"), QStringLiteral("pcm_s16le_16"));
    form.appendField(QStringLiteral("no_verbatim"), QStringLiteral("true"));
    form.appendField(QStringLiteral("tag_audio_events"), QStringLiteral("false"));
    form.appendField(QStringLiteral("temperature"), QStringLiteral("0"));
    for (const QString& term : keyterms)
        form.appendField(QStringLiteral("keyterms"), term);
    if (m_languageCode)
        form.appendField(QStringLiteral("language_code"), *m_languageCode);
    if (m_transcriptEdit)
        form.appendField(QStringLiteral("transcript_edit"), *m_transcriptEdit);
    form.appendFileHeader(QStringLiteral("file"), QStringLiteral("audio.pcm"),
                          QStringLiteral("application/octet-stream"));
    return form;
}

QCoro::Task<QString> ScribeClient::transcribe(ChunkReader audio, QStringList keyterms,
                                              std::stop_token token) {
    const MultipartFormData form = makeFormHead(keyterms);
    auto body = std::make_shared<StreamedRequestBody>();
    HttpRequest request;
    request.method = "POST";
    request.url = m_directEndpoint;
    request.timeout = std::chrono::seconds(60);
    request.headers.append({"Content-Type", form.contentType()});
    // Throws before anything is sent or read.
    const QString key = storedAPIKey(provider);
    request.headers.append({"xi-api-key", key.toUtf8()});
    ChunkReader bodyStream = body->takeInputStream();
    body->write(form.head());

    const TaskHandle<void> pump = startAudioPump(std::move(audio), body, form.closingLine());
    std::stop_callback cancelPump(token, [pump] { pump.cancel(); });

    HttpResponse response;
    std::exception_ptr requestError;
    try {
        response = co_await m_session.stream(std::move(request), std::move(bodyStream), token);
    } catch (...) {
        requestError = std::current_exception();
    }
    if (requestError) {
        if (const PumpEnd end = co_await stopAndWait(pump); end.audioError)
            std::rethrow_exception(end.audioError);
        std::rethrow_exception(requestError);
    }
    if (response.statusCode < 100) {
        pump.cancel();
        throw TranscriptionError::invalidResponse(provider);
    }
    if (response.statusCode < 200 || response.statusCode > 299) {
        if (const PumpEnd end = co_await stopAndWait(pump); end.audioError)
            std::rethrow_exception(end.audioError);
        throw TranscriptionError::requestFailed(provider, response.statusCode,
                                                serverMessage(response.body, key));
    }
    pump.cancel();
    StepSpan parsing(log, QStringLiteral("answer parsed"));
    const std::optional<QString> transcript = transcriptFromReply(response.body);
    parsing.end();
    if (!transcript)
        throw TranscriptionError::invalidResponse(provider);
    co_return *transcript;
}

std::optional<QString> ScribeClient::transcriptFromReply(const QByteArray& body) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject reply = document.object();
    const QJsonValue text = reply.value(QStringLiteral("text"));
    if (!text.isString())
        return std::nullopt;
    const QJsonValue edited = reply.value(QStringLiteral("edited_transcript"));
    if (!isPresent(edited))
        return text.toString();
    if (!edited.isObject())
        return std::nullopt;
    const QJsonValue kind = edited[QStringLiteral("kind")];
    const QJsonValue editedText = edited[QStringLiteral("text")];
    if (!kind.isString() || (isPresent(editedText) && !editedText.isString()))
        return std::nullopt;
    if (kind.toString() == QStringLiteral("transcript") && editedText.isString())
        return editedText.toString();
    return text.toString();
}

} // namespace tavrel
