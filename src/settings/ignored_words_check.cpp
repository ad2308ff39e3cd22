#include "settings/ignored_words_check.h"

#include "core/main_thread.h"
#include "transcription/transcription_provider.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QThreadPool>

namespace tavrel {

bool hasIgnoredWords(const QByteArray& wordsData, bool isVoxtral) {
    if (!isVoxtral)
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(wordsData);
    if (!document.isArray())
        return false;
    const QJsonArray words = document.array();
    for (const QJsonValue& word : words) {
        if (!word.isString())
            return false;
    }
    for (const QJsonValue& word : words) {
        if (ignoredReason(TranscriptionProvider::voxtral, word.toString()))
            return true;
    }
    return false;
}

IgnoredWordsCheck::IgnoredWordsCheck(Executor executor, QObject* parent)
    : QObject(parent), m_executor(std::move(executor)) {
    if (!m_executor)
        m_executor = [](std::function<void()> job) {
            QThreadPool::globalInstance()->start(std::move(job));
        };
}

void IgnoredWordsCheck::run(const IgnoredWordsInput& input) {
    if (m_input == input)
        return;
    m_input = input;
    const quint64 generation = ++m_generation;
    const bool isVoxtral = input.rawProvider == rawValue(TranscriptionProvider::voxtral);
    QPointer<IgnoredWordsCheck> self(this);
    m_executor([self, generation, data = input.wordsData, isVoxtral] {
        const bool result = hasIgnoredWords(data, isVoxtral);
        postToMain([self, generation, result] {
            if (!self || generation != self->m_generation)
                return;
            if (std::exchange(self->m_result, result) != result)
                Q_EMIT self->resultChanged(result);
        });
    });
}

} // namespace tavrel
