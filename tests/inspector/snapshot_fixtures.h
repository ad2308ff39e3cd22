#pragma once

#include "inspector/cursor_context_snapshot.h"

#include <QFile>
#include <QTimeZone>

namespace tavrel::fixtures {

// A file of tests/inspector/golden/, byte for byte.
inline QByteArray golden(const QString& name) {
    QFile file(QStringLiteral(QT_TESTCASE_SOURCEDIR "/golden/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("Missing golden file %s", qPrintable(name));
    return file.readAll();
}

inline QDateTime january31() {
    return QDateTime(QDate(2026, 1, 31), QTime(9, 15, 0), QTimeZone::utc());
}

// One entry per method, as a capture makes them; texts are set by the caller.
inline QList<CursorContextSnapshot::StrategyReading> emptyStrategies() {
    QList<CursorContextSnapshot::StrategyReading> strategies;
    for (const CursorContextMethod method : CursorContextMethod::allCases())
        strategies << CursorContextSnapshot::StrategyReading{method.displayName(), method.summary(),
                                                             std::nullopt, std::nullopt};
    return strategies;
}

inline void setReading(CursorContextSnapshot& snapshot, CursorContextMethod method,
                       std::optional<QString> before, std::optional<QString> after = {}) {
    for (CursorContextSnapshot::StrategyReading& strategy : snapshot.strategies) {
        if (strategy.name == method.displayName()) {
            strategy.textBeforeCursor = std::move(before);
            strategy.textAfterCursor = std::move(after);
        }
    }
}

// A small text area of a web page in an application with no name, pid 42.
inline CursorContextSnapshot textAreaSnapshot() {
    CursorContextSnapshot snapshot;
    snapshot.id = QUuid::fromString(QStringLiteral("6f1c2d3e-4a5b-4c6d-8e7f-90a1b2c3d4e5"));
    snapshot.capturedAt = january31();
    snapshot.app.pid = 42;
    snapshot.element.role = QStringLiteral("AXTextArea");
    snapshot.element.identifier = QString();
    snapshot.element.numberOfCharacters = 11;
    snapshot.element.selectedRange = CursorContextSnapshot::RangeInfo{6, 0};
    snapshot.strategies = emptyStrategies();
    setReading(snapshot, CursorContextMethod::nativeValue, QStringLiteral("Hello "),
               QStringLiteral("world"));
    CursorContextSnapshot::ElementSummary parent;
    parent.role = QStringLiteral("AXGroup");
    parent.domClassList = {QStringLiteral("editor"), QStringLiteral("wide")};
    CursorContextSnapshot::ElementSummary web;
    web.role = QStringLiteral("AXWebArea");
    snapshot.ancestors = {parent, web};
    snapshot.attributes = {
        {QStringLiteral("AXRole"), QStringLiteral("AXTextArea")},
        {QStringLiteral("AXSelectedTextRange"), QStringLiteral("CFRange(location: 6, length: 0)")},
        {QStringLiteral("AXURL"), QStringLiteral("https://example.com/a/b")},
        {QStringLiteral("AXValue"), QStringLiteral("Hello world")},
    };
    snapshot.parameterizedAttributes = {QStringLiteral("AXStringForRange")};
    snapshot.actions = {};
    CursorContextSnapshot::TreeNode root;
    root.id = QStringLiteral("root");
    root.role = QStringLiteral("AXTextArea");
    root.valuePreview = QStringLiteral("Hello world");
    root.numberOfCharacters = 11;
    root.selectedRange = CursorContextSnapshot::RangeInfo{6, 0};
    snapshot.tree = root;
    snapshot.sampleText = QStringLiteral("Hello world");
    return snapshot;
}

} // namespace tavrel::fixtures
