#include "transcription/transcription_entry.h"

#include "core/async/async_slot.h"
#include "core/settings_store.h"
#include "core/step_span.h"
#include "core/unicode_text.h"
#include "credentials/transcription_error.h"
#include "transcription/key_terms_store.h"
#include "transcription/scribe_client.h"
#include "transcription/snippet_matching.h"
#include "transcription/voxtral_client.h"

#include <thread>

namespace tavrel {

namespace {

const Logger log("TranscriptionEntry");

constexpr qsizetype maximumScribeKeyterms = 1000;
constexpr qsizetype maximumVoxtralKeyterms = 100;

QStringList lastTerms(QStringList terms, qsizetype count) {
    if (terms.size() > count)
        terms.remove(0, terms.size() - count);
    return terms;
}

// The matching runs on a thread of its own, never on the main thread: a dictation that comes
// while the list is still being prepared (SnippetPreparation) waits there for it.
QCoro::Task<QString> applySnippetsOffMainThread(QString text, std::optional<QByteArray> stored) {
    // Without a stored list there is nothing to apply, and no thread to wait for.
    if (!stored)
        co_return text;
    auto result = AsyncSlot<QString>::create();
    std::thread([result, text = std::move(text), stored = std::move(stored)] {
        result->complete(snippetMatcherFor(stored)->apply(text, QLocale()));
    }).detach();
    co_return co_await result->wait();
}

} // namespace

std::unique_ptr<STTProvider> makeSTTProvider(const TranscriptionSettings& settings,
                                             HttpClient& session, const ProviderAPIHosts& hosts) {
    switch (settings.provider) {
    case TranscriptionProvider::voxtral:
        return std::make_unique<VoxtralClient>(
            settings.languageCode, session,
            hosts.endpoint(APIKeyProvider::mistral, QStringLiteral("/v1/audio/transcriptions")));
    case TranscriptionProvider::scribeV2:
        break;
    }
    return std::make_unique<ScribeClient>(
        settings.languageCode, settings.transcriptEdit, session,
        hosts.endpoint(APIKeyProvider::elevenLabs, QStringLiteral("/v1/speech-to-text")));
}

QStringList shapedKeyterms(TranscriptionProvider provider, QStringList keyterms) {
    if (provider == TranscriptionProvider::scribeV2)
        return lastTerms(std::move(keyterms), maximumScribeKeyterms);
    keyterms.removeIf(
        [provider](const QString& term) { return ignoredReason(provider, term).has_value(); });
    return lastTerms(std::move(keyterms), maximumVoxtralKeyterms);
}

bool isRetryableTranscriptionError(const std::exception_ptr& error) {
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const NetworkError& network) {
        return network.code() != NetworkErrorCode::cancelled;
    } catch (const TranscriptionError& transcription) {
        const int status = transcription.statusCode();
        return transcription.kind() == TranscriptionError::Kind::requestFailed &&
               (status == 429 || status >= 500);
    } catch (...) {
    }
    return false;
}

TranscriptionEntry::TranscriptionEntry(SettingsStore& userDefaults, HttpClient& session,
                                       ProviderAPIHosts hosts)
    : m_userDefaults(userDefaults), m_session(session), m_hosts(std::move(hosts)),
      m_snippetPreparation(userDefaults) {}

QCoro::Task<QString> TranscriptionEntry::transcribeDictation(ChunkReader audio,
                                                             std::stop_token token) {
    const TranscriptionSettings settings = readTranscriptionSettings(m_userDefaults);
    const std::unique_ptr<STTProvider> client = makeSTTProvider(settings, m_session, m_hosts);
    const QStringList keyterms =
        shapedKeyterms(settings.provider, KeyTermsStore(m_userDefaults).loadForTranscription());
    const QString text = co_await client->transcribe(std::move(audio), keyterms, token);
    StepSpan snippets(log, QStringLiteral("snippets"));
    co_return co_await applySnippetsOffMainThread(
        trimmedWhitespaceAndNewlines(text),
        m_userDefaults.data(snippetStore(m_userDefaults).key()));
}

bool TranscriptionEntry::isRetryableTranscriptionError(const std::exception_ptr& error) const {
    return tavrel::isRetryableTranscriptionError(error);
}

} // namespace tavrel
