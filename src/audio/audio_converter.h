#pragma once

#include "platform/audio_format.h"

#include <QByteArray>
#include <cstdint>
#include <memory>
#include <vector>

namespace tavrel {

// Converts a device's input into the recording format: 16 kHz, one channel, signed 16-bit
// little-endian. Interleaved channels are mixed down; the rate goes through a windowed-sinc
// resampler whose delay line is flushed by drain() at the end of the input.
class AudioConverter {
public:
    // 16 kHz, mono, 16-bit integer, interleaved.
    static AudioFormat targetFormat();

    // Null when the format cannot be converted.
    static std::unique_ptr<AudioConverter> create(const AudioFormat& from);

    // Converts one buffer of frameCount frames in the source format.
    QByteArray convert(const void* data, std::size_t frameCount);
    // Whatever the resampler still holds; call once, at the end of the input.
    QByteArray drain();

private:
    explicit AudioConverter(const AudioFormat& from);

    std::vector<float> mixDown(const void* data, std::size_t frameCount) const;
    void resampleInto(std::vector<float>& output, std::int64_t limit);
    float kernel(double distance) const;
    float interpolate(double position) const;

    AudioFormat m_from;
    double m_ratio;
    double m_halfWidth = 0;
    double m_kernelScale = 0;
    std::vector<float> m_kernel;
    std::vector<float> m_history;
    double m_position = 0;
    std::int64_t m_inputFrames = 0;
    std::int64_t m_outputFrames = 0;
};

} // namespace tavrel
