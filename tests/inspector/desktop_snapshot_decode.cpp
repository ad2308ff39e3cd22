// Decodes a saved snapshot file with the inspector core and prints one JSON line: the
// application, the rule and method a paste would use, that method's text before the cursor and
// what pasting the saved sample text gives. Exit status 1 when the file does not decode.

#include "inspector/paste_preview.h"
#include "inspector/snapshot_json.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

using namespace tavrel;

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QFile file(application.arguments().value(1));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
        return 1;
    }
    try {
        const CursorContextSnapshot snapshot = decodeSnapshot(file.readAll());
        const CursorContextResolution resolution = snapshot.productionResolution();
        QJsonObject line{
            {QStringLiteral("app"), snapshot.app.name.value_or(QString())},
            {QStringLiteral("rule"), resolution.rule().name},
            {QStringLiteral("method"), resolution.methodName()},
            {QStringLiteral("sampleText"), snapshot.sampleText},
            {QStringLiteral("productionResult"),
             productionPasteResult(snapshot, snapshot.sampleText)},
        };
        if (const std::optional<CursorReading> reading = resolution.reading())
            line.insert(QStringLiteral("before"), reading->textBeforeCursor);
        std::fputs(QJsonDocument(line).toJson(QJsonDocument::Compact).append('\n').constData(),
                   stdout);
        return 0;
    } catch (const SnapshotCodingError& error) {
        std::fprintf(stderr, "does not decode: %s\n", qPrintable(error.localizedDescription()));
        return 1;
    }
}
