#pragma once

#include "core/errors.h"
#include "platform/http_client.h"
#include "transcription/multipart_form_data.h"
#include "transcription/stt_provider.h"

#include <QUrl>
#include <optional>

namespace tavrel {

// A recording longer than a WAV header can describe (its size field is 32 bits: about 37
// hours of audio).
class RecordingTooLongError : public Error {
public:
    RecordingTooLongError();
    QString userFacingDescription() const override { return localizedDescription(); }
};

// Mistral AI transcription with the model "voxtral-small-transcribe-3-0". Sends nothing while
// the user speaks: gathers the whole recording, wraps it in a WAV header and uploads it once.
class VoxtralClient final : public STTProvider {
public:
    // endpoint: the full address of "/v1/audio/transcriptions" on the Mistral AI API host.
    VoxtralClient(std::optional<QString> languageCode, HttpClient& session, QUrl endpoint);

    QCoro::Task<QString> transcribe(ChunkReader audio, QStringList keyterms,
                                    std::stop_token token = {}) override;

    MultipartFormData makeFormHead(const QStringList& keyterms) const;

    // The 44-byte header of a 16 kHz mono 16-bit PCM WAV file holding pcmByteCount bytes.
    // Throws RecordingTooLongError when the sizes do not fit in the header.
    static QByteArray wavHeader(quint64 pcmByteCount);
    static QByteArray wavData(const QByteArray& pcm);

    // The reply's "text"; nothing when the body is not a readable reply.
    static std::optional<QString> transcriptFromReply(const QByteArray& body);

    const std::optional<QString>& languageCode() const { return m_languageCode; }
    const QUrl& endpoint() const { return m_endpoint; }

private:
    std::optional<QString> m_languageCode;
    HttpClient& m_session;
    QUrl m_endpoint;
};

} // namespace tavrel
