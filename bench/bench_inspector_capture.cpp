// Times the inspector's capture of the element that has the focus on the real desktop (run it
// through tests/desktop/harness.sh next to a text window or a Chromium page;
// bench/run_cursor_context_bench.py does both). Prints what a capture holds, then the fastest,
// median and slowest of the runs in milliseconds; a capture the read deadline cut short is
// counted and reported.

#include "insertion/cursor_context_method.h"
#include "inspector/cursor_context_probe.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tavrel;

namespace {

int treeNodes(const CursorContextSnapshot::TreeNode& node) {
    int count = 1;
    for (const auto& child : node.children.value_or(QList<CursorContextSnapshot::TreeNode>()))
        count += treeNodes(child);
    return count;
}

// Each reading method alone on the focused element, so a slow capture shows its cause.
void printMethodTimes(const CursorContextProbe& probe) {
    const std::optional<AccessibilityElement> element = probe.focusedElement();
    if (!element)
        return;
    for (const CursorContextMethod method : CursorContextMethod::allCases()) {
        AccessibilityReadDeadline deadline(std::chrono::seconds(10));
        QElapsedTimer timer;
        timer.start();
        const std::optional<CursorReading> reading = method.read(*element);
        std::printf("  %s: %.2fms%s\n", qPrintable(method.displayName()),
                    double(timer.nsecsElapsed()) / 1e6, reading ? "" : " (no reading)");
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    const CursorContextProbe probe(AccessibilityDesktop::system(), RunningApplications::system());
    for (int waited = 0; !probe.focusedElement() && waited < 100; ++waited) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        QThread::msleep(100);
    }
    printMethodTimes(probe);
    std::vector<double> times;
    int cutShort = 0;
    std::optional<CursorContextSnapshot> snapshot;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        snapshot = probe.capture();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        cutShort += snapshot && snapshot->isCutShort ? 1 : 0;
    }
    if (!snapshot) {
        std::printf("no focused element\n");
        return 1;
    }
    int read = 0;
    for (const auto& strategy : snapshot->strategies)
        read += strategy.textBeforeCursor ? 1 : 0;
    std::printf("role=%s methods read=%d attributes=%lld tree nodes=%d\n",
                qPrintable(snapshot->element.role.value_or(QStringLiteral("none"))), read,
                static_cast<long long>(snapshot->attributes.size()),
                snapshot->tree ? treeNodes(*snapshot->tree) : 0);
    std::sort(times.begin(), times.end());
    std::printf("runs=%d cut short=%d min=%.2fms median=%.2fms max=%.2fms (deadline %lldms)\n",
                runs, cutShort, times.front(), times[times.size() / 2], times.back(),
                static_cast<long long>(probe.captureBudget.count()));
    return 0;
}
