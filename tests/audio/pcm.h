#pragma once

#include "platform/audio_format.h"

#include <QByteArray>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

namespace tavrel::testing {

// A sine tone in format, every channel alike, starting at frame first (so consecutive calls
// continue the wave). For a non-interleaved format this is one channel's buffer.
inline QByteArray tone(const AudioFormat& format, double frequency, double amplitude, int frames,
                       int first = 0) {
    const int channels = format.channelsPerBuffer();
    QByteArray bytes;
    for (int frame = first; frame < first + frames; ++frame) {
        const double value =
            amplitude * std::sin(2 * std::numbers::pi * frequency * frame / format.sampleRate);
        for (int channel = 0; channel < channels; ++channel) {
            switch (format.sampleFormat) {
            case AudioSampleFormat::int16: {
                const auto sample = static_cast<std::int16_t>(std::lrint(value * 32767));
                bytes.append(reinterpret_cast<const char*>(&sample), sizeof sample);
                break;
            }
            case AudioSampleFormat::int32: {
                const auto sample = static_cast<std::int32_t>(std::llrint(value * 2147483647.0));
                bytes.append(reinterpret_cast<const char*>(&sample), sizeof sample);
                break;
            }
            case AudioSampleFormat::float32: {
                const auto sample = static_cast<float>(value);
                bytes.append(reinterpret_cast<const char*>(&sample), sizeof sample);
                break;
            }
            }
        }
    }
    return bytes;
}

inline QByteArray silence(const AudioFormat& format, int frames) {
    return QByteArray(static_cast<qsizetype>(format.bytesPerFrame()) * frames, '\0');
}

inline std::vector<std::int16_t> samplesOf(const QByteArray& bytes) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(bytes.size() / 2));
    // An empty vector's data() may be null, which memcpy must never be given.
    if (!samples.empty())
        std::memcpy(samples.data(), bytes.constData(), samples.size() * 2);
    return samples;
}

inline double rmsOf(const std::vector<std::int16_t>& samples) {
    if (samples.empty())
        return 0;
    double sum = 0;
    for (auto s : samples)
        sum += (s / 32768.0) * (s / 32768.0);
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

inline int zeroCrossingsOf(const std::vector<std::int16_t>& samples) {
    int crossings = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if ((samples[i - 1] < 0) != (samples[i] < 0))
            ++crossings;
    }
    return crossings;
}

inline const AudioFormat target{16000, 1, AudioSampleFormat::int16, true};

} // namespace tavrel::testing
