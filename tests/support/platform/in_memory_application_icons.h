#pragma once

#include "platform/application_icons.h"

#include <QHash>
#include <atomic>
#include <mutex>

namespace tavrel {

// Icons the test hands in, by bundle identifier.
class InMemoryApplicationIcons final : public ApplicationIcons {
public:
    QImage icon(const QString& bundleIdentifier, int side) const override {
        ++lookups;
        std::lock_guard lock(m_mutex);
        const QImage image = m_icons.value(bundleIdentifier);
        return image.isNull() ? image : image.scaled(side, side);
    }

    void setIcon(const QString& bundleIdentifier, const QImage& image) {
        std::lock_guard lock(m_mutex);
        m_icons.insert(bundleIdentifier, image);
    }

    mutable std::atomic<int> lookups = 0;

private:
    mutable std::mutex m_mutex;
    QHash<QString, QImage> m_icons;
};

} // namespace tavrel
