#include "transcription/snippet_preparation.h"

#include "core/settings_store.h"
#include "transcription/snippet_matching.h"

namespace tavrel {

SnippetPreparation::SnippetPreparation(SettingsStore& userDefaults, QObject* parent)
    : QObject(parent) {
    const QString key = snippetStore(userDefaults).key();
    connect(&userDefaults, &SettingsStore::valueChanged, this,
            [this, key, &userDefaults](const QString& changed) {
                if (changed == key)
                    prepare(userDefaults.data(key));
            });
    prepare(userDefaults.data(key));
    m_worker = std::jthread([this](std::stop_token stop) { work(std::move(stop)); });
}

SnippetPreparation::~SnippetPreparation() {
    m_worker.request_stop();
    m_worker.join();
}

void SnippetPreparation::prepare(std::optional<QByteArray> stored) {
    {
        const std::lock_guard lock(m_mutex);
        m_next = std::move(stored);
    }
    m_wake.notify_one();
}

void SnippetPreparation::work(std::stop_token stop) {
    while (true) {
        std::optional<QByteArray> stored;
        {
            std::unique_lock lock(m_mutex);
            if (!m_wake.wait(lock, stop, [this] { return m_next.has_value(); }))
                return;
            stored = std::move(*m_next);
            m_next.reset();
        }
        snippetMatcherFor(stored, QLocale(), stop);
    }
}

} // namespace tavrel
