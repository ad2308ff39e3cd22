#pragma once

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QTest>
#include <QWidget>

// Pictures of the settings views for a reviewer, in either palette, saved under the folder the
// test names in TAVREL_SCREENSHOT_DIR.
namespace tavrel::testing {

inline QPalette darkPalette() {
    QPalette palette;
    const QColor window(0x1f, 0x1f, 0x22), text(0xe8, 0xe8, 0xea), base(0x2a, 0x2a, 0x2e);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, base);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Highlight, QColor(0x0a, 0x84, 0xff));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::PlaceholderText, QColor(0xe8, 0xe8, 0xea, 0x90));
    // Dimmed like a desktop's dark palette, so a disabled control does not look enabled.
    const QColor disabledText(0x7a, 0x7a, 0x80);
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    return palette;
}

inline void useDarkPalette(bool dark) {
    QApplication::setPalette(dark ? darkPalette() : QApplication::style()->standardPalette());
}

// The data of a screenshot test taken once in each palette: a "dark" column, light then dark.
inline void addPaletteRows() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// The end of a screenshot's name for its palette.
inline QString paletteSuffix(bool dark) {
    return dark ? QStringLiteral("-dark") : QStringLiteral("-light");
}

// Grabs the widget, with the floating windows (a line under a field, say) shown over it where
// they stand, and saves it as <name>.png; a null image when it could not be saved.
inline QImage saveScreenshot(QWidget& widget, const QString& name,
                             const QList<QWidget*>& floating = {}) {
    QCoreApplication::processEvents();
    const QString folder = QStringLiteral(TAVREL_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    QImage image = widget.grab().toImage();
    QPainter painter(&image);
    for (QWidget* window : floating) {
        if (window && window->isVisible())
            painter.drawPixmap(window->pos() - widget.mapToGlobal(QPoint()), window->grab());
    }
    painter.end();
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!image.save(path))
        return {};
    qInfo("screenshot: %s", qPrintable(path));
    return image;
}

} // namespace tavrel::testing
