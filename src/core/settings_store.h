#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <memory>
#include <mutex>
#include <optional>

class QSettings;

namespace tavrel {

// The user's settings. Every read states its own default; data values (record JSON) are kept
// apart from texts. Safe from any thread; valueChanged is always emitted on the main thread.
// Every write keeps the settings file and its folder the user's alone (0600 and 0700).
class SettingsStore : public QObject {
    Q_OBJECT

public:
    // The process's store: the Qt settings file of "tavrel"/"Tavrel".
    static SettingsStore& standard();
    static std::unique_ptr<SettingsStore> inMemory();
    // The file's folder is made the user's alone: give it a folder of its own.
    static std::unique_ptr<SettingsStore> atPath(const QString& iniFile);

    ~SettingsStore() override;

    // Defaults used by reads when nothing is stored; kept in memory, never written.
    void registerDefaults(const QVariantMap& defaults);

    // The stored value, else the registered default, else an invalid QVariant.
    QVariant value(const QString& key) const;
    // True when a value is stored (registered defaults do not count).
    bool contains(const QString& key) const;

    bool boolValue(const QString& key, bool defaultValue) const;
    int intValue(const QString& key, int defaultValue) const;
    double doubleValue(const QString& key, double defaultValue) const;
    // Nothing when absent or when the value is data rather than text.
    std::optional<QString> string(const QString& key) const;
    QString stringValue(const QString& key, const QString& defaultValue) const;
    // Nothing when absent or when the value is not data (a text never reads as data).
    std::optional<QByteArray> data(const QString& key) const;

    void setValue(const QString& key, const QVariant& value);
    void setData(const QString& key, const QByteArray& data);
    void remove(const QString& key);
    // Removes every stored key (registered defaults stay).
    void removeAll();
    QStringList keys() const;

Q_SIGNALS:
    // Emitted once for every real change of the value a read would see.
    void valueChanged(const QString& key);

private:
    explicit SettingsStore(std::unique_ptr<QSettings> file);
    void write(const QString& key, const std::optional<QVariant>& newValue);
    QVariant storedLocked(const QString& key) const;
    void notify(const QString& key);

    mutable std::mutex m_mutex;
    std::unique_ptr<QSettings> m_file; // null: memory only
    QVariantMap m_memory;
    QVariantMap m_defaults;
};

} // namespace tavrel
