#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace tavrel {

// Turns blocks of samples into level reports on a 0...1 scale (-50...0 dBFS), at most one
// report per 33.3 ms, each carrying the loudest level since the previous one.
class AudioLevelMeter {
public:
    static constexpr std::int64_t reportIntervalNanoseconds = 33'333'333;

    static float level(std::span<const std::int16_t> samples);

    // Feeds a level seen at uptime; returns the level to report, if it is time for one.
    std::optional<float> process(float level, std::int64_t uptimeNanoseconds);

private:
    float m_loudestLevelSinceReport = 0;
    // Absent until the first report, so the first block always reports.
    std::optional<std::int64_t> m_lastReportUptime;
};

} // namespace tavrel
