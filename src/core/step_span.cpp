#include "core/step_span.h"

namespace tavrel {

StepSpan::StepSpan(const Logger& log, QString step)
    : m_log(log), m_step(std::move(step)), m_start(std::chrono::steady_clock::now()) {}

StepSpan::~StepSpan() {
    end();
}

void StepSpan::end() {
    if (m_ended)
        return;
    m_ended = true;
    record(m_log, m_step, m_start);
}

void StepSpan::record(const Logger& log, const QString& step,
                      std::chrono::steady_clock::time_point start) {
    if (!log.category().isDebugEnabled())
        return;
    const auto end = std::chrono::steady_clock::now();
    const double milliseconds = std::chrono::duration<double, std::milli>(end - start).count();
    const double endSeconds = std::chrono::duration<double>(end.time_since_epoch()).count();
    log.debug(QStringLiteral("[Span] %1: %2 ms (end %3)")
                  .arg(step)
                  .arg(milliseconds, 0, 'f', 3)
                  .arg(endSeconds, 0, 'f', 6));
}

} // namespace tavrel
