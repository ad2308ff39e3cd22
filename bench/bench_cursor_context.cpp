// Times CursorContextReader::read on the element that has the focus on the real desktop
// (run it through tests/desktop/harness.sh next to a text window or a Chromium page;
// bench/run_cursor_context_bench.py does both). Prints the rule, the method and the length of
// the text before the cursor that a read gives, then the fastest, median and slowest of the
// runs, in milliseconds.

#include "core/settings_store.h"
#include "insertion/accessibility_reading.h"
#include "insertion/cursor_context_reader.h"
#include "insertion/cursor_context_resolution.h"
#include "insertion/cursor_context_rule.h"
#include "platform/accessibility_desktop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tavrel;

namespace {

// What a read resolves to, so a figure is known to time a real reading.
void printResolution() {
    const std::optional<AccessibilityElement> element =
        focusedElement(AccessibilityDesktop::system());
    if (!element) {
        std::printf("no focused element\n");
        return;
    }
    AccessibilityReadDeadline deadline(std::chrono::seconds(5));
    const CursorContextRule rule = CursorContextRule::resolve(elementFacts(*element));
    const CursorContextResolution resolution = CursorContextResolution::byReading(
        rule, [&](CursorContextMethod method) { return method.read(*element); });
    const std::optional<CursorReading> reading = resolution.reading();
    std::printf("rule=\"%s\" method=%s before=%lld characters\n", qPrintable(rule.name),
                qPrintable(resolution.methodName()),
                reading ? static_cast<long long>(reading->textBeforeCursor.size()) : -1LL);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    for (int waited = 0; !focusedElement(AccessibilityDesktop::system()) && waited < 100;
         ++waited) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        QThread::msleep(100);
    }
    printResolution();
    auto defaults = SettingsStore::inMemory();
    CursorContextReader reader(*defaults, AccessibilityDesktop::system(),
                               RunningApplications::system());
    std::vector<double> times;
    std::optional<CursorContextReport> report;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        report = reader.read();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    std::printf("runs=%d quality=%s min=%.2fms median=%.2fms max=%.2fms\n", runs,
                report ? qPrintable(CursorContextReport::rawValue(report->quality)) : "no report",
                times.front(), times[times.size() / 2], times.back());
    return 0;
}
