#pragma once

#include "credentials/provider_api_hosts.h"
#include "platform/http_client.h"
#include "session/ports/dictation_transcribing.h"
#include "transcription/snippet_preparation.h"
#include "transcription/stt_provider.h"
#include "transcription/transcription_settings.h"

#include <memory>

namespace tavrel {

class SettingsStore;

// The client of the chosen provider, with the request settings it needs.
std::unique_ptr<STTProvider> makeSTTProvider(const TranscriptionSettings& settings,
                                             HttpClient& session = HttpClient::shared(),
                                             const ProviderAPIHosts& hosts = {});

// The dictionary words a provider gets, in order: Mistral AI ignores words with white space or
// commas and takes at most 100; ElevenLabs takes at most 1000.
QStringList shapedKeyterms(TranscriptionProvider provider, QStringList keyterms);

// Whether a failed transcription is worth one more try: a network failure other than a
// cancellation, or a provider status of 429 or of 500 and above.
bool isRetryableTranscriptionError(const std::exception_ptr& error);

// The session's one door to speech-to-text. Every call reads the provider, its settings, the
// key terms and the API key afresh, so a change applies to the next transcription. The snippets
// are prepared ahead, from the moment it is made and after every change of them.
class TranscriptionEntry final : public DictationTranscribing {
public:
    explicit TranscriptionEntry(SettingsStore& userDefaults, HttpClient& session,
                                ProviderAPIHosts hosts = {});

    // The provider's text, trimmed, with the snippets applied. Errors pass unchanged.
    QCoro::Task<QString> transcribeDictation(ChunkReader audio, std::stop_token token) override;
    bool isRetryableTranscriptionError(const std::exception_ptr& error) const override;

private:
    SettingsStore& m_userDefaults;
    HttpClient& m_session;
    ProviderAPIHosts m_hosts;
    SnippetPreparation m_snippetPreparation;
};

} // namespace tavrel
