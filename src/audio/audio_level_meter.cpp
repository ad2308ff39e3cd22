#include "audio/audio_level_meter.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tavrel {

float AudioLevelMeter::level(std::span<const std::int16_t> samples) {
    if (samples.empty())
        return 0;
    float sum = 0;
    for (auto sample : samples) {
        const float scaled = static_cast<float>(sample) / 32767.0f;
        sum += scaled * scaled;
    }
    const float rms = std::sqrt(sum / static_cast<float>(samples.size()));
    const float decibels = 20.0f * std::log10(std::max(1e-7f, rms));
    if (decibels <= -50.0f)
        return 0;
    if (decibels >= 0.0f)
        return 1;
    return (decibels + 50.0f) / 50.0f;
}

std::optional<float> AudioLevelMeter::process(float level, std::int64_t uptimeNanoseconds) {
    m_loudestLevelSinceReport = std::max(m_loudestLevelSinceReport, level);
    if (m_lastReportUptime && uptimeNanoseconds - *m_lastReportUptime < reportIntervalNanoseconds)
        return std::nullopt;
    m_lastReportUptime = uptimeNanoseconds;
    return std::exchange(m_loudestLevelSinceReport, 0.0f);
}

} // namespace tavrel
