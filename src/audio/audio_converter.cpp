#include "audio/audio_converter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace tavrel {

namespace {

constexpr double targetRate = 16000;
// Filter half-width in output samples; wide enough for speech without audible aliasing.
constexpr double halfWidthInOutputSamples = 16;
constexpr int kernelStepsPerSample = 256;

float readSample(const unsigned char* bytes, AudioSampleFormat format) {
    switch (format) {
    case AudioSampleFormat::int16: {
        std::int16_t value;
        std::memcpy(&value, bytes, sizeof value);
        return static_cast<float>(value) / 32768.0f;
    }
    case AudioSampleFormat::int32: {
        std::int32_t value;
        std::memcpy(&value, bytes, sizeof value);
        return static_cast<float>(static_cast<double>(value) / 2147483648.0);
    }
    case AudioSampleFormat::float32: {
        float value;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }
    }
    return 0;
}

QByteArray quantize(const std::vector<float>& samples) {
    QByteArray bytes(static_cast<qsizetype>(samples.size() * 2), Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(bytes.data());
    for (float sample : samples) {
        const auto value = static_cast<std::int16_t>(
            std::clamp(std::lrint(static_cast<double>(sample) * 32768.0), -32768L, 32767L));
        const auto bits = static_cast<std::uint16_t>(value);
        *out++ = static_cast<unsigned char>(bits & 0xff);
        *out++ = static_cast<unsigned char>(bits >> 8);
    }
    return bytes;
}

double sinc(double x) {
    if (std::abs(x) < 1e-12)
        return 1;
    return std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
}

} // namespace

AudioFormat AudioConverter::targetFormat() {
    return AudioFormat{targetRate, 1, AudioSampleFormat::int16, true};
}

std::unique_ptr<AudioConverter> AudioConverter::create(const AudioFormat& from) {
    if (!(from.sampleRate > 0) || from.channels <= 0 || !std::isfinite(from.sampleRate))
        return nullptr;
    return std::unique_ptr<AudioConverter>(new AudioConverter(from));
}

AudioConverter::AudioConverter(const AudioFormat& from)
    : m_from(from), m_ratio(targetRate / from.sampleRate) {
    if (m_from.sampleRate == targetRate)
        return;
    // Downsampling narrows the pass band to the new Nyquist frequency.
    const double bandwidth = std::min(1.0, m_ratio);
    const double cutoff = 0.5 * bandwidth * 0.95;
    m_halfWidth = halfWidthInOutputSamples / bandwidth;
    const auto steps = static_cast<std::size_t>(std::ceil(m_halfWidth * kernelStepsPerSample)) + 2;
    m_kernel.resize(steps);
    for (std::size_t i = 0; i < steps; ++i) {
        const double distance = static_cast<double>(i) / kernelStepsPerSample;
        const double u = std::min(1.0, distance / m_halfWidth);
        const double window =
            0.42 + 0.5 * std::cos(std::numbers::pi * u) + 0.08 * std::cos(2 * std::numbers::pi * u);
        m_kernel[i] = static_cast<float>(2 * cutoff * sinc(2 * cutoff * distance) * window);
    }
    // Silence before the first sample lets the first outputs see a full window.
    const auto lead = static_cast<std::size_t>(std::ceil(m_halfWidth));
    m_history.assign(lead, 0.0f);
    m_position = static_cast<double>(lead);
}

std::vector<float> AudioConverter::mixDown(const void* data, std::size_t frameCount) const {
    const auto* bytes = static_cast<const unsigned char*>(data);
    const int channels = m_from.channelsPerBuffer();
    const std::size_t sampleSize = m_from.bytesPerSample();
    std::vector<float> mono(frameCount);
    for (std::size_t frame = 0; frame < frameCount; ++frame) {
        float sum = 0;
        for (int channel = 0; channel < channels; ++channel)
            sum +=
                readSample(bytes + (frame * channels + channel) * sampleSize, m_from.sampleFormat);
        mono[frame] = sum / static_cast<float>(channels);
    }
    return mono;
}

float AudioConverter::kernel(double distance) const {
    const double scaled = std::abs(distance) * kernelStepsPerSample;
    const auto index = static_cast<std::size_t>(scaled);
    if (index + 1 >= m_kernel.size())
        return 0;
    const auto fraction = static_cast<float>(scaled - static_cast<double>(index));
    return m_kernel[index] + (m_kernel[index + 1] - m_kernel[index]) * fraction;
}

float AudioConverter::interpolate(double position) const {
    const auto first = static_cast<std::size_t>(std::ceil(position - m_halfWidth));
    const auto last = static_cast<std::size_t>(std::floor(position + m_halfWidth));
    float sum = 0;
    for (std::size_t k = first; k <= last; ++k)
        sum += m_history[k] * kernel(position - static_cast<double>(k));
    return sum;
}

void AudioConverter::resampleInto(std::vector<float>& output, std::int64_t limit) {
    const double step = 1.0 / m_ratio;
    while (m_outputFrames < limit &&
           std::floor(m_position + m_halfWidth) < static_cast<double>(m_history.size())) {
        output.push_back(interpolate(m_position));
        m_position += step;
        ++m_outputFrames;
    }
    const auto consumed =
        static_cast<std::size_t>(std::max(0.0, std::floor(m_position - m_halfWidth)));
    const auto drop = std::min(consumed, m_history.size());
    m_history.erase(m_history.begin(), m_history.begin() + static_cast<std::ptrdiff_t>(drop));
    m_position -= static_cast<double>(drop);
}

QByteArray AudioConverter::convert(const void* data, std::size_t frameCount) {
    if (frameCount == 0)
        return {};
    if (m_from == targetFormat())
        return QByteArray(static_cast<const char*>(data), static_cast<qsizetype>(frameCount * 2));
    auto mono = mixDown(data, frameCount);
    m_inputFrames += static_cast<std::int64_t>(frameCount);
    if (m_from.sampleRate == targetRate)
        return quantize(mono);
    m_history.insert(m_history.end(), mono.begin(), mono.end());
    std::vector<float> output;
    output.reserve(static_cast<std::size_t>(std::ceil(m_ratio * static_cast<double>(frameCount))) +
                   16);
    resampleInto(output, INT64_MAX);
    return quantize(output);
}

QByteArray AudioConverter::drain() {
    if (m_from.sampleRate == targetRate)
        return {};
    const auto expected =
        static_cast<std::int64_t>(std::llround(static_cast<double>(m_inputFrames) * m_ratio));
    m_history.insert(m_history.end(), static_cast<std::size_t>(std::ceil(m_halfWidth)) + 2, 0.0f);
    std::vector<float> output;
    resampleInto(output, expected);
    return quantize(output);
}

} // namespace tavrel
