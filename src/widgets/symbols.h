#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

namespace tavrel {

// The interface's symbols: our own SVG files, found by name through the table
// resources/symbols/symbols.json. Drawn in one colour at a given size.
class Symbols {
public:
    // True when the table names a file for the symbol and the file renders.
    static bool contains(const QString& name);
    // A square pixmap of size logical pixels at the device pixel ratio; empty for an unknown name.
    static QPixmap pixmap(const QString& name, const QColor& color, int size,
                          qreal devicePixelRatio = 1.0);
};

} // namespace tavrel
