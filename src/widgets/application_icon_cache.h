#pragma once

#include <QHash>
#include <QImage>
#include <QObject>

class QThreadPool;

namespace tavrel {

class ApplicationIcons;

// The icons of the applications a view shows, each read once per bundle identifier off the main
// thread: reading them reads files.
class ApplicationIconCache : public QObject {
    Q_OBJECT

public:
    // Without icons none is ever read. The icons are read on workers, whose owner outlives the
    // cache and the icons; what a worker answers after the cache has gone is dropped.
    ApplicationIconCache(ApplicationIcons* icons, QThreadPool& workers, QObject* parent = nullptr);

    // The icon known for bundleIdentifier, side × side pixels; a null image while it is read
    // (the first ask starts the read, and iconRead follows), when the application has none, or
    // when there are no icons to read.
    QImage icon(const QString& bundleIdentifier, int side);

Q_SIGNALS:
    void iconRead(const QString& bundleIdentifier, const QImage& icon);

private:
    ApplicationIcons* m_icons;
    QThreadPool& m_workers;
    QHash<QString, QImage> m_iconsByBundle;
};

} // namespace tavrel
