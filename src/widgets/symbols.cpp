#include "widgets/symbols.h"

#include "core/log.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

// Q_INIT_RESOURCE must be used outside any namespace.
static void initSymbolResources() {
    Q_INIT_RESOURCE(symbols);
}

namespace tavrel {

namespace {

const Logger log("Symbols");

const QHash<QString, QString>& symbolFiles() {
    static const QHash<QString, QString> files = [] {
        initSymbolResources();
        QHash<QString, QString> table;
        QFile file(QStringLiteral(":/symbols/symbols.json"));
        if (!file.open(QIODevice::ReadOnly)) {
            log.error(QStringLiteral("The symbol table is missing"));
            return table;
        }
        const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
        for (auto it = object.begin(); it != object.end(); ++it)
            table.insert(it.key(), QStringLiteral(":/symbols/") + it.value().toString());
        return table;
    }();
    return files;
}

} // namespace

bool Symbols::contains(const QString& name) {
    const QString file = symbolFiles().value(name);
    return !file.isEmpty() && QSvgRenderer(file).isValid();
}

QPixmap Symbols::pixmap(const QString& name, const QColor& color, int size,
                        qreal devicePixelRatio) {
    const QString file = symbolFiles().value(name);
    if (file.isEmpty() || size <= 0) {
        if (!name.isEmpty() && file.isEmpty())
            log.error(QStringLiteral("Unknown symbol %1").arg(name));
        return {};
    }
    // Rows repaint often; each drawing of a symbol is kept.
    const QString key = QStringLiteral("tavrel.symbol:%1:%2:%3:%4")
                            .arg(name, color.name(QColor::HexArgb))
                            .arg(size)
                            .arg(devicePixelRatio);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    QSvgRenderer renderer(file);
    const int pixels = qRound(size * devicePixelRatio);
    pixmap = QPixmap(pixels, pixels);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, pixels, pixels));
    // The files are drawn in black; the colour replaces it, keeping the shape's coverage.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), color);
    painter.end();
    pixmap.setDevicePixelRatio(devicePixelRatio);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

} // namespace tavrel
