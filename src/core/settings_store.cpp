#include "core/settings_store.h"

#include "core/main_thread.h"
#include "core/user_only_files.h"

#include <QFileInfo>
#include <QSettings>

namespace tavrel {

namespace {

// The file holds the user's snippets and dictionary: its folder and the file are the user's
// alone, also when an earlier version left them open to everyone. The file is made here before
// its first save, because a save replaces it keeping the permissions of the one it replaces.
void keepPrivate(const QString& file) {
    makeUserOnlyFolder(QFileInfo(file).absolutePath());
    makeUserOnlyFile(file);
}

// QSettings' INI files give bools and numbers back as text.
std::optional<bool> toBool(const QVariant& v) {
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (v.typeId() == QMetaType::QString) {
        const QString text = v.toString().trimmed().toLower();
        if (text == QLatin1String("true") || text == QLatin1String("yes"))
            return true;
        if (text == QLatin1String("false") || text == QLatin1String("no"))
            return false;
    }
    bool ok = false;
    const double number = v.toDouble(&ok);
    if (ok && v.typeId() != QMetaType::QByteArray)
        return number != 0;
    return std::nullopt;
}

std::optional<double> toNumber(const QVariant& v) {
    if (v.typeId() == QMetaType::QByteArray || !v.isValid())
        return std::nullopt;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1.0 : 0.0;
    bool ok = false;
    const double number = v.toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

} // namespace

SettingsStore::SettingsStore(std::unique_ptr<QSettings> file) : m_file(std::move(file)) {}

SettingsStore::~SettingsStore() = default;

SettingsStore& SettingsStore::standard() {
    static SettingsStore* store = new SettingsStore(
        std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                    QStringLiteral("tavrel"), QStringLiteral("Tavrel")));
    return *store;
}

std::unique_ptr<SettingsStore> SettingsStore::inMemory() {
    return std::unique_ptr<SettingsStore>(new SettingsStore(nullptr));
}

std::unique_ptr<SettingsStore> SettingsStore::atPath(const QString& iniFile) {
    return std::unique_ptr<SettingsStore>(
        new SettingsStore(std::make_unique<QSettings>(iniFile, QSettings::IniFormat)));
}

void SettingsStore::registerDefaults(const QVariantMap& defaults) {
    QStringList changed;
    {
        std::lock_guard lock(m_mutex);
        for (auto it = defaults.begin(); it != defaults.end(); ++it) {
            const bool visible = !storedLocked(it.key()).isValid();
            if (visible && m_defaults.value(it.key()) != it.value())
                changed << it.key();
            m_defaults.insert(it.key(), it.value());
        }
    }
    for (const auto& key : changed)
        notify(key);
}

QVariant SettingsStore::storedLocked(const QString& key) const {
    return m_file ? m_file->value(key) : m_memory.value(key);
}

QVariant SettingsStore::value(const QString& key) const {
    std::lock_guard lock(m_mutex);
    const QVariant stored = storedLocked(key);
    return stored.isValid() ? stored : m_defaults.value(key);
}

bool SettingsStore::contains(const QString& key) const {
    std::lock_guard lock(m_mutex);
    return storedLocked(key).isValid();
}

bool SettingsStore::boolValue(const QString& key, bool defaultValue) const {
    return toBool(value(key)).value_or(defaultValue);
}

int SettingsStore::intValue(const QString& key, int defaultValue) const {
    const auto number = toNumber(value(key));
    return number ? static_cast<int>(*number) : defaultValue;
}

double SettingsStore::doubleValue(const QString& key, double defaultValue) const {
    return toNumber(value(key)).value_or(defaultValue);
}

std::optional<QString> SettingsStore::string(const QString& key) const {
    const QVariant v = value(key);
    if (!v.isValid() || v.typeId() == QMetaType::QByteArray || !v.canConvert<QString>())
        return std::nullopt;
    if (v.typeId() == QMetaType::QVariantMap || v.typeId() == QMetaType::QVariantList ||
        v.typeId() == QMetaType::QStringList)
        return std::nullopt;
    return v.toString();
}

QString SettingsStore::stringValue(const QString& key, const QString& defaultValue) const {
    return string(key).value_or(defaultValue);
}

std::optional<QByteArray> SettingsStore::data(const QString& key) const {
    const QVariant v = value(key);
    if (v.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return v.toByteArray();
}

void SettingsStore::setValue(const QString& key, const QVariant& value) {
    write(key, value.isValid() ? std::optional<QVariant>(value) : std::nullopt);
}

void SettingsStore::setData(const QString& key, const QByteArray& data) {
    write(key, QVariant(data));
}

void SettingsStore::remove(const QString& key) {
    write(key, std::nullopt);
}

void SettingsStore::removeAll() {
    for (const auto& key : keys())
        remove(key);
}

QStringList SettingsStore::keys() const {
    std::lock_guard lock(m_mutex);
    return m_file ? m_file->allKeys() : m_memory.keys();
}

void SettingsStore::write(const QString& key, const std::optional<QVariant>& newValue) {
    bool changed = false;
    {
        std::lock_guard lock(m_mutex);
        const QVariant before =
            storedLocked(key).isValid() ? storedLocked(key) : m_defaults.value(key);
        if (m_file) {
            keepPrivate(m_file->fileName());
            if (newValue)
                m_file->setValue(key, *newValue);
            else
                m_file->remove(key);
        } else if (newValue) {
            m_memory.insert(key, *newValue);
        } else {
            m_memory.remove(key);
        }
        const QVariant after =
            storedLocked(key).isValid() ? storedLocked(key) : m_defaults.value(key);
        changed = before.typeId() != after.typeId() || before != after;
    }
    if (changed)
        notify(key);
}

void SettingsStore::notify(const QString& key) {
    if (isMainThread()) {
        Q_EMIT valueChanged(key);
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, key] { Q_EMIT valueChanged(key); }, Qt::QueuedConnection);
}

} // namespace tavrel
