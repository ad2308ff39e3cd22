#pragma once

#include "platform/http_client.h"
#include "transcription/multipart_form_data.h"
#include "transcription/stt_provider.h"

#include <QUrl>
#include <optional>

namespace tavrel {

// ElevenLabs speech-to-text with the model "scribe_v2". The upload runs while the user speaks:
// the form head goes out at once and every audio chunk the moment it arrives, so when the
// recording stops only the closing line is left to send.
class ScribeClient final : public STTProvider {
public:
    // directEndpoint: the full address of "/v1/speech-to-text" on the ElevenLabs API host.
    ScribeClient(std::optional<QString> languageCode, std::optional<QString> transcriptEdit,
                 HttpClient& session, QUrl directEndpoint);

    QCoro::Task<QString> transcribe(ChunkReader audio, QStringList keyterms,
                                    std::stop_token token = {}) override;

    MultipartFormData makeFormHead(const QStringList& keyterms) const;

    // The edited transcript when the reply carries one of kind "transcript" with a text, else
    // the reply's "text"; nothing when the body is not a readable reply.
    static std::optional<QString> transcriptFromReply(const QByteArray& body);

    const std::optional<QString>& languageCode() const { return m_languageCode; }
    const std::optional<QString>& transcriptEdit() const { return m_transcriptEdit; }
    const QUrl& directEndpoint() const { return m_directEndpoint; }

private:
    std::optional<QString> m_languageCode;
    std::optional<QString> m_transcriptEdit;
    HttpClient& m_session;
    QUrl m_directEndpoint;
};

} // namespace tavrel
