#include "core/notification_hub.h"

#include <algorithm>

namespace tavrel {

ObserverToken& ObserverToken::operator=(ObserverToken&& other) noexcept {
    if (this != &other) {
        reset();
        m_remove = std::exchange(other.m_remove, {});
    }
    return *this;
}

ObserverToken::~ObserverToken() {
    reset();
}

void ObserverToken::reset() {
    if (auto remove = std::exchange(m_remove, {}))
        remove();
}

NotificationHub& NotificationHub::defaultHub() {
    static NotificationHub hub;
    return hub;
}

ObserverToken NotificationHub::observe(const QString& name, Handler handler) {
    auto observer = std::make_shared<Observer>(Observer{name, std::move(handler)});
    {
        std::lock_guard lock(*m_mutex);
        m_observers->push_back(observer);
    }
    ObserverToken token;
    std::weak_ptr<std::mutex> weakMutex = m_mutex;
    std::weak_ptr<std::vector<std::shared_ptr<Observer>>> weakList = m_observers;
    token.m_remove = [weakMutex, weakList, observer] {
        auto mutex = weakMutex.lock();
        auto list = weakList.lock();
        if (!mutex || !list)
            return;
        std::lock_guard lock(*mutex);
        observer->active = false;
        list->erase(std::remove(list->begin(), list->end(), observer), list->end());
    };
    return token;
}

void NotificationHub::post(const QString& name, const QVariantMap& userInfo) {
    std::vector<std::shared_ptr<Observer>> matching;
    {
        std::lock_guard lock(*m_mutex);
        for (const auto& observer : *m_observers)
            if (observer->name == name)
                matching.push_back(observer);
    }
    const Notification notification{name, userInfo};
    for (const auto& observer : matching) {
        bool active = false;
        {
            std::lock_guard lock(*m_mutex);
            active = observer->active;
        }
        if (active)
            observer->handler(notification);
    }
}

} // namespace tavrel
