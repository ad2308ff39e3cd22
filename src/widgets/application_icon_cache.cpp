#include "widgets/application_icon_cache.h"

#include "core/background_work.h"
#include "platform/application_icons.h"

namespace tavrel {

ApplicationIconCache::ApplicationIconCache(ApplicationIcons* icons, QThreadPool& workers,
                                           QObject* parent)
    : QObject(parent), m_icons(icons), m_workers(workers) {}

QImage ApplicationIconCache::icon(const QString& bundleIdentifier, int side) {
    if (!m_icons || bundleIdentifier.isEmpty())
        return {};
    const auto known = m_iconsByBundle.constFind(bundleIdentifier);
    if (known != m_iconsByBundle.cend())
        return *known;
    // Asked once: a missing icon stays null.
    m_iconsByBundle.insert(bundleIdentifier, QImage());
    runOnPool(
        m_workers, this,
        [icons = m_icons, bundleIdentifier, side] { return icons->icon(bundleIdentifier, side); },
        [this, bundleIdentifier](QImage icon) {
            m_iconsByBundle.insert(bundleIdentifier, icon);
            Q_EMIT iconRead(bundleIdentifier, icon);
        });
    return {};
}

} // namespace tavrel
