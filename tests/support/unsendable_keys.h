#pragma once

#include <QString>
#include <QTest>

namespace tavrel::testing {

// Keys that hold a control or format character or a line break once their ends are trimmed:
// sent in an HTTP header, each could add headers of its own. Adds one row per key to the
// current data function, whose first column is the key.
inline void addUnsendableKeyRows() {
    QTest::newRow("header injection")
        << QStringLiteral("key\x01\x07\x1b[31m\x7f\r\nX-Injected: yes\tend");
    QTest::newRow("CR LF") << QStringLiteral("sk-1\r\nX-Injected: yes");
    QTest::newRow("lone LF") << QStringLiteral("sk-1\nX-Injected: yes");
    QTest::newRow("NUL") << QString::fromUtf16(u"sk-1\0rest", 9);
    QTest::newRow("ESC") << QStringLiteral("sk-\x1b[31m1");
    QTest::newRow("tab inside") << QStringLiteral("sk-1\tend");
    QTest::newRow("line separator") << QString::fromUtf16(u"sk-1\u2028end");
    QTest::newRow("byte order mark") << QString::fromUtf16(u" sk-1\uFEFF\n");
}

} // namespace tavrel::testing
