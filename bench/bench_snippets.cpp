// The cost of the snippets in a dictation, two ways:
//
//     bench_snippets [rounds]
//
// applying the stored snippets to a 200-word transcript with 10, 1,000 and 100,000 snippets:
// the first time after "savedSnippets" changed (the triggers are prepared) and every later time
// (median and worst of the rounds). Target: 1,000 snippets under 2 ms.
//
//     bench_snippets start COUNT [PAUSE_SECONDS]
//
// with COUNT snippets stored, the transcription entry is made (as tavrel makes it at start) and
// the first dictation comes PAUSE_SECONDS later (default 3; 0: at once), through the real entry
// against a local imitation of the provider; then ten more, then one after a change of the list.
// Each figure is the entry's own "snippets" step (preparing the triggers when needed, and
// applying them). Also the process's peak memory before the entry was made, once the first
// dictation is done (the triggers prepared) and at the end: run one COUNT per process. Target:
// 20,000 snippets add under 5 ms to the first dictation.

#include "core/settings_store.h"
#include "credentials/keychain.h"
#include "platform/linux/curl_http_client.h"
#include "support/await.h"
#include "support/imitation_server.h"
#include "transcription/snippet_matching.h"
#include "transcription/transcription_entry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

using namespace tavrel;
using namespace tavrel::testing;

namespace {

const QStringList words = {
    QStringLiteral("alpha"),   QStringLiteral("Bravo"),  QStringLiteral("charlie"),
    QStringLiteral("délta"),   QStringLiteral("echo,"),  QStringLiteral("foxtrot"),
    QStringLiteral("golf"),    QStringLiteral("hotel."), QStringLiteral("india"),
    QStringLiteral("juliett"), QStringLiteral("kilo"),   QStringLiteral("lima"),
};

QString transcript() {
    QStringList spoken;
    for (int i = 0; i < 200; ++i)
        spoken << words.at((i * 7) % words.size());
    return spoken.join(u' ');
}

// Triggers of one to three words, most of which never occur; a few do.
QList<Snippet> snippets(int count) {
    QList<Snippet> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        QString key = QStringLiteral("trigger %1 %2").arg(i).arg(words.at(i % words.size()));
        if (i % 97 == 0)
            key = words.at(i % words.size()) + u' ' + words.at((i + 7) % words.size());
        list.append({key, QStringLiteral("replacement %1").arg(i), i % 5 == 0});
    }
    return list;
}

double millisecondsOf(auto work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

long residentKiB() {
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    return status.readAll().split(' ').value(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024);
}

long peakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void measureApplying(int count, int rounds) {
    auto defaults = SettingsStore::inMemory();
    snippetStore(*defaults).save(snippets(count));
    const QString text = transcript();
    QString result;
    const double first = millisecondsOf([&] { result = applySnippets(text, *defaults); });
    std::vector<double> later;
    for (int i = 0; i < rounds; ++i)
        later.push_back(millisecondsOf([&] { result = applySnippets(text, *defaults); }));
    std::sort(later.begin(), later.end());
    std::printf("%7d snippets: after a change %9.2f ms; then median %7.3f ms, worst %7.3f ms "
                "(%lld characters out)\n",
                count, first, later.at(later.size() / 2), later.back(),
                static_cast<long long>(result.size()));
}

// The durations of the entry's "snippets" step, in the order the steps ended.
std::vector<double>& snippetSteps() {
    static std::vector<double> steps;
    return steps;
}

void noteSnippetStep(QtMsgType, const QMessageLogContext&, const QString& message) {
    static const QRegularExpression span(QStringLiteral(R"(\[Span\] snippets: ([0-9.]+) ms)"));
    if (const auto found = span.match(message); found.hasMatch())
        snippetSteps().push_back(found.captured(1).toDouble());
}

// One dictation through the entry; gives its snippet step's duration.
double dictate(TranscriptionEntry& entry) {
    const std::size_t before = snippetSteps().size();
    const QString text = testing::await(entry.transcribeDictation(singleChunkStream("pcm"), {}),
                                        std::chrono::minutes(10));
    if (text.isEmpty() || snippetSteps().size() != before + 1)
        qFatal("the dictation gave no text or no snippet step");
    return snippetSteps().back();
}

void wait(double seconds) {
    QTest::qWait(int(seconds * 1000));
}

int measureFirstDictation(int count, double pause) {
    qputenv("XCTestConfigurationFilePath", "");
    Keychain().set(QStringLiteral("bench-key"), keychainAccount(APIKeyProvider::elevenLabs));
    QLoggingCategory::setFilterRules(
        QStringLiteral("fr.tavrel.vivazid.TranscriptionEntry.debug=true"));
    qInstallMessageHandler(noteSnippetStep);
    ImitationServer server;
    server.setDefaultReply(
        {.body = QJsonDocument(QJsonObject{{QStringLiteral("text"), transcript()}}).toJson()});
    CurlHttpClient http;
    auto defaults = SettingsStore::inMemory();
    QList<Snippet> list = snippets(count);
    snippetStore(*defaults).save(list);
    const long peakBeforeStart = peakResidentKiB();

    TranscriptionEntry entry(*defaults, http,
                             {.elevenLabs = server.url(), .mistral = server.url()});
    wait(pause);
    const double first = dictate(entry);
    const long peakAfterFirst = peakResidentKiB();
    const long residentAfterFirst = residentKiB();
    std::vector<double> later;
    for (int i = 0; i < 10; ++i)
        later.push_back(dictate(entry));
    std::sort(later.begin(), later.end());
    list.append({QStringLiteral("one more"), QStringLiteral("snippet"), false});
    snippetStore(*defaults).save(list);
    wait(pause);
    const double afterChange = dictate(entry);

    std::printf("%7d snippets, dictation %.1f s after start: first %9.3f ms; later median "
                "%7.3f ms; first after a change %9.3f ms\n",
                count, pause, first, later.at(later.size() / 2), afterChange);
    std::printf("peak resident memory: %ld KiB with the list stored, %ld KiB once the first "
                "dictation is done (%ld KiB resident then), %ld KiB at the end\n",
                peakBeforeStart, peakAfterFirst, residentAfterFirst, peakResidentKiB());
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.value(0) == QStringLiteral("start")) {
        const int count = arguments.value(1).toInt();
        const double pause = arguments.size() > 2 ? arguments.at(2).toDouble() : 3.0;
        if (count <= 0)
            qFatal("usage: bench_snippets start COUNT [PAUSE_SECONDS]");
        return measureFirstDictation(count, pause);
    }
    const int rounds = arguments.isEmpty() ? 50 : std::max(1, arguments.at(0).toInt());
    for (const int count : {10, 1'000, 100'000})
        measureApplying(count, rounds);
    return 0;
}
