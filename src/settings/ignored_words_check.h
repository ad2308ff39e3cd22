#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace tavrel {

// What the ignored-words check depends on: the stored words' bytes and the provider's raw value.
struct IgnoredWordsInput {
    QByteArray wordsData;
    QString rawProvider;

    bool operator==(const IgnoredWordsInput&) const = default;
};

// Whether the selected model would ignore some stored word: only Voxtral ignores words holding
// whitespace or a comma. Bytes that are not a JSON array of strings hold no words.
bool hasIgnoredWords(const QByteArray& wordsData, bool isVoxtral);

// Runs hasIgnoredWords off the main thread for each new input; a result whose input was
// superseded meanwhile is dropped, so an older input never overwrites a newer one's answer.
class IgnoredWordsCheck : public QObject {
    Q_OBJECT

public:
    // Runs a job somewhere else; the default is the shared thread pool.
    using Executor = std::function<void(std::function<void()>)>;

    explicit IgnoredWordsCheck(Executor executor = {}, QObject* parent = nullptr);

    // Starts a check unless input is the one already checked or being checked.
    void run(const IgnoredWordsInput& input);
    // The last completed check's answer; false before the first completes.
    bool result() const { return m_result; }

Q_SIGNALS:
    void resultChanged(bool hasIgnoredWords);

private:
    Executor m_executor;
    std::optional<IgnoredWordsInput> m_input;
    quint64 m_generation = 0;
    bool m_result = false;
};

} // namespace tavrel
