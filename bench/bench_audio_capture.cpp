// Measures the recorder: conversion cost on a 48 kHz stereo device (in memory), and, against a
// real sound server (run through tests/desktop/harness.sh), the time from startRecording to the
// first chunk and the CPU time spent per recorded second.
#include "audio/audio_recording_service.h"
#include "support/platform/memory_audio_hardware.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <numbers>
#include <vector>

using namespace tavrel;
using namespace std::chrono_literals;

namespace {

double processCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

void runLoopFor(std::chrono::milliseconds duration) {
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
}

template <typename T> T await(QCoro::Task<T> task) {
    QEventLoop loop;
    std::optional<T> value;
    auto runner = [&]() -> QCoro::Task<> {
        value = co_await task;
        loop.quit();
    };
    auto running = runner();
    if (!value)
        loop.exec();
    return std::move(*value);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void benchConversion() {
    const AudioDeviceId device = 1;
    MemoryAudioHardware hardware;
    hardware.addInputDevice(device, {{48000, 2, AudioSampleFormat::float32, true}});
    hardware.setDefaultInputDevice(device);
    AudioRecordingService service(hardware);

    std::vector<float> buffer(480 * 2);
    for (std::size_t i = 0; i < 480; ++i)
        buffer[2 * i] = buffer[2 * i + 1] =
            0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 440 * i / 48000.0));
    const QByteArray bytes(reinterpret_cast<const char*>(buffer.data()),
                           static_cast<qsizetype>(buffer.size() * sizeof(float)));

    const int seconds = 60;
    auto reader = service.startRecording();
    const double cpuBefore = processCpuSeconds();
    for (int i = 0; i < seconds * 100; ++i)
        hardware.deliver(device, bytes, std::nullopt);
    hardware.waitUntilIdle();
    const double cpu = processCpuSeconds() - cpuBefore;
    service.cancelRecording();
    std::printf("conversion, 48 kHz stereo float to 16 kHz mono: %.2f ms CPU per second\n",
                cpu * 1000 / seconds);
}

void benchSoundServer() {
    AudioRecordingService service(AudioHardware::system());
    std::vector<double> firstChunkMs;
    std::vector<double> cpuMsPerSecond;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer elapsed;
        elapsed.start();
        auto reader = service.startRecording();
        auto first = await(reader.next());
        firstChunkMs.push_back(static_cast<double>(elapsed.nsecsElapsed()) / 1e6);
        if (!first) {
            std::printf("the stream ended before its first chunk\n");
            return;
        }
        const double cpuBefore = processCpuSeconds();
        QElapsedTimer recording;
        recording.start();
        runLoopFor(3s);
        await(service.stopRecording());
        const double wall = static_cast<double>(recording.nsecsElapsed()) / 1e9;
        cpuMsPerSecond.push_back((processCpuSeconds() - cpuBefore) * 1000 / wall);
    }
    std::printf("sound server: startRecording to first chunk, median of 5: %.1f ms\n",
                median(firstChunkMs));
    std::printf("sound server: CPU per recorded second, median of 5: %.2f ms\n",
                median(cpuMsPerSecond));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchConversion();
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER")) {
        std::printf("no sound server: run through tests/desktop/harness.sh for its figures\n");
        return 0;
    }
    try {
        benchSoundServer();
    } catch (const std::exception& error) {
        std::printf("sound server: %s\n", error.what());
        return 1;
    }
    return 0;
}
