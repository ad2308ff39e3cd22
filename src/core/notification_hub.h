#pragma once

#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace tavrel {

struct Notification {
    QString name;
    QVariantMap userInfo;
};

// Keeps an observation alive; destroying it stops delivery.
class ObserverToken {
public:
    ObserverToken() = default;
    ObserverToken(ObserverToken&&) noexcept = default;
    ObserverToken& operator=(ObserverToken&& other) noexcept;
    ObserverToken(const ObserverToken&) = delete;
    ObserverToken& operator=(const ObserverToken&) = delete;
    ~ObserverToken();

    void reset();

private:
    friend class NotificationHub;
    std::function<void()> m_remove;
};

// Named notifications with user-info maps, delivered synchronously on the posting thread.
class NotificationHub {
public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationHub& defaultHub();

    [[nodiscard]] ObserverToken observe(const QString& name, Handler handler);
    void post(const QString& name, const QVariantMap& userInfo = {});

private:
    struct Observer {
        QString name;
        Handler handler;
        bool active = true;
    };

    std::shared_ptr<std::mutex> m_mutex = std::make_shared<std::mutex>();
    std::shared_ptr<std::vector<std::shared_ptr<Observer>>> m_observers =
        std::make_shared<std::vector<std::shared_ptr<Observer>>>();
};

} // namespace tavrel
