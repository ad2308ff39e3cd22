#include "insertion/keystroke_chunks.h"

#include <QTextBoundaryFinder>

namespace tavrel {

namespace {

bool isLineBreak(const QString& character) {
    switch (character.at(0).unicode()) {
    case 0x000A:
    case 0x000B:
    case 0x000C:
    case 0x000D:
    case 0x0085:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

} // namespace

QStringList keystrokeChunks(const QString& text) {
    QStringList chunks;
    QString open;
    const auto close = [&] {
        if (!open.isEmpty())
            chunks.append(std::exchange(open, QString()));
    };
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = finder.toNextBoundary();
        if (end <= start)
            end = text.size();
        const QString character = text.mid(start, end - start);
        start = end;
        if (isLineBreak(character)) {
            close();
            chunks.append(QStringLiteral("\n"));
        } else if (open.size() + character.size() <= largestKeystrokeChunk) {
            open += character;
        } else {
            close();
            open = character;
        }
    }
    close();
    return chunks;
}

} // namespace tavrel
