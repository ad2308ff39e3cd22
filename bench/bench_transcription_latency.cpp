// Time from the end of a 30 s recording to the returned transcript, for each provider, against
// a local imitation answering at once; and the peak memory of the process.
//
//     bench_transcription_latency [scribe_v2|voxtral_mini] [rounds]
//
// Run one provider per process to read its own peak memory.

#include "core/settings_store.h"
#include "credentials/keychain.h"
#include "platform/linux/curl_http_client.h"
#include "support/await.h"
#include "support/imitation_server.h"
#include "transcription/transcription_entry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

using namespace tavrel;
using namespace tavrel::testing;

namespace {

constexpr qsizetype chunkBytes = 3200; // 100 ms of 16 kHz mono 16-bit audio
constexpr int chunksPerRecording = 300;

QByteArray chunk(int index) {
    QByteArray bytes(chunkBytes, Qt::Uninitialized);
    for (qsizetype i = 0; i < chunkBytes; ++i)
        bytes[i] = char((index * 31 + i) & 0xff);
    return bytes;
}

long peakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// One dictation: the audio is spoken (ElevenLabs has uploaded it meanwhile), then the stream
// ends; returns the milliseconds from that end to the transcript.
double oneDictation(HttpClient& http, const QString& provider) {
    ImitationServer server;
    server.setDefaultReply({.body = R"({"text":"thirty seconds of speech"})"});
    auto defaults = SettingsStore::inMemory();
    defaults->setValue(QStringLiteral("transcription.provider"), provider);
    TranscriptionEntry entry(*defaults, http,
                             {.elevenLabs = server.url(), .mistral = server.url()});

    auto [audio, reader] = makeChunkStream();
    auto transcribing = entry.transcribeDictation(std::move(reader), {});
    qsizetype spoken = 0;
    for (int i = 0; i < chunksPerRecording; ++i) {
        audio.yield(chunk(i));
        spoken += chunkBytes;
    }
    // ElevenLabs uploads while the user speaks: by the end, the audio is on the server.
    const bool uploadsWhileSpeaking = provider == QStringLiteral("scribe_v2");
    if (uploadsWhileSpeaking && !QTest::qWaitFor(
                                    [&] {
                                        return !server.requests().isEmpty() &&
                                               server.requests().at(0).body.size() > spoken;
                                    },
                                    20000))
        qFatal("the audio never reached the server");

    QElapsedTimer sinceEnd;
    sinceEnd.start();
    audio.finish();
    const QString transcript = testing::await(std::move(transcribing));
    const double elapsed = double(sinceEnd.nsecsElapsed()) / 1e6;
    if (transcript != QStringLiteral("thirty seconds of speech"))
        qFatal("unexpected transcript");
    return elapsed;
}

} // namespace

int main(int argc, char** argv) {
    // The keychain in memory: the benchmark never touches the user's keys.
    qputenv("XCTestConfigurationFilePath", "");
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    QStringList providers{QStringLiteral("scribe_v2"), QStringLiteral("voxtral_mini")};
    if (!arguments.isEmpty() && providers.contains(arguments.at(0)))
        providers = QStringList{arguments.at(0)};
    const int rounds = arguments.size() > 1 ? std::max(1, arguments.at(1).toInt()) : 20;
    Keychain().set(QStringLiteral("bench-key"), keychainAccount(APIKeyProvider::elevenLabs));
    Keychain().set(QStringLiteral("bench-key"), keychainAccount(APIKeyProvider::mistral));
    CurlHttpClient http;

    for (const QString& provider : providers) {
        std::vector<double> times;
        for (int round = 0; round < rounds; ++round)
            times.push_back(oneDictation(http, provider));
        std::sort(times.begin(), times.end());
        std::printf("%-13s end of audio -> transcript: median %.2f ms, max %.2f ms (%d rounds)\n",
                    qPrintable(provider), times[times.size() / 2], times.back(), rounds);
    }
    std::printf("peak resident memory: %ld KiB\n", peakResidentKiB());
    return 0;
}
