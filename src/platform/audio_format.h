#pragma once

#include <cstddef>

namespace tavrel {

enum class AudioSampleFormat { int16, int32, float32 };

// Linear PCM as a capture device delivers it.
struct AudioFormat {
    double sampleRate = 0;
    int channels = 0;
    AudioSampleFormat sampleFormat = AudioSampleFormat::int16;
    // Interleaved frames in one buffer; otherwise one buffer per channel.
    bool interleaved = true;

    std::size_t bytesPerSample() const { return sampleFormat == AudioSampleFormat::int16 ? 2 : 4; }
    // Bytes of one frame in one buffer.
    std::size_t bytesPerFrame() const {
        return interleaved ? bytesPerSample() * static_cast<std::size_t>(channels)
                           : bytesPerSample();
    }
    // Channels carried by each buffer of a buffer list.
    int channelsPerBuffer() const { return interleaved ? channels : 1; }

    bool operator==(const AudioFormat&) const = default;
};

} // namespace tavrel
