#pragma once

#include "core/log.h"

#include <QString>
#include <chrono>

namespace tavrel {

// One timed step of the dictation road. When it ends it writes one debug line,
// "[Span] <step>: <duration> ms (end <monotonic seconds>)", so that where the time between
// the stop press and the inserted text goes can be read from the log and set beside other
// programs' clocks (CLOCK_MONOTONIC).
class StepSpan {
public:
    StepSpan(const Logger& log, QString step);
    ~StepSpan();
    StepSpan(const StepSpan&) = delete;
    StepSpan& operator=(const StepSpan&) = delete;

    // Ends the step now; later calls and the destructor write nothing more.
    void end();

    // A step that began at `start` and ends now.
    static void record(const Logger& log, const QString& step,
                       std::chrono::steady_clock::time_point start);

private:
    const Logger& m_log;
    QString m_step;
    std::chrono::steady_clock::time_point m_start;
    bool m_ended = false;
};

} // namespace tavrel
