#pragma once

#include <QByteArray>
#include <QObject>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

namespace tavrel {

class SettingsStore;

// Keeps the matcher of the stored snippets prepared on a worker thread of its own: once when it
// is made (at start) and again after every change of "savedSnippets", so that a dictation finds
// it ready and waits only when it comes while the list is being prepared. Changes that arrive
// during a preparation are taken together: only the latest list is prepared next.
class SnippetPreparation : public QObject {
    Q_OBJECT

public:
    explicit SnippetPreparation(SettingsStore& userDefaults, QObject* parent = nullptr);
    // Stops a running preparation and waits for the worker.
    ~SnippetPreparation() override;

private:
    void prepare(std::optional<QByteArray> stored);
    void work(std::stop_token stop);

    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    // The stored bytes to prepare next (absent bytes: no list stored).
    std::optional<std::optional<QByteArray>> m_next;
    std::jthread m_worker;
};

} // namespace tavrel
