#pragma once

#include "shortcuts/shortcut.h"

#include <QObject>
#include <memory>
#include <optional>

namespace tavrel {

class ShortcutCaptureCount;
class ShortcutStore;

// Records a new shortcut for one store from the key events of Tavrel's own windows. While it
// captures, every key event of the application is consumed; the shortcut is saved on the press
// of a key, or on the release of the last modifier of a chord of two or more held alone.
// Main thread only.
class ShortcutRecorder : public QObject {
    Q_OBJECT

public:
    ShortcutRecorder(ShortcutStore& store, std::shared_ptr<ShortcutCaptureCount> captures,
                     QObject* parent = nullptr);
    // A capture still running is cancelled.
    ~ShortcutRecorder() override;

    const std::optional<Shortcut>& shortcut() const { return m_shortcut; }
    bool isCapturing() const { return m_isCapturing; }

    void startCapture();
    // Restores the stored shortcut; nothing is saved.
    void cancelCapture();
    // Switches the shortcut off.
    void clear();

    // The two kinds of key events, in the stored key space; true when consumed.
    bool handleKeyDown(quint16 keyCode, ShortcutModifiers modifiers);
    bool handleFlagsChanged(ShortcutModifiers held);

    // Whether the stored key code is a modifier or lock key, which never becomes the key.
    static bool isModifierKey(quint16 keyCode);

Q_SIGNALS:
    void shortcutChanged();
    void capturingChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setShortcut(const std::optional<Shortcut>& shortcut);
    void commit(const Shortcut& shortcut);
    void stopMonitoring();
    void endCapture();

    ShortcutStore* m_store;
    std::shared_ptr<ShortcutCaptureCount> m_captures;
    std::optional<Shortcut> m_shortcut;
    bool m_isCapturing = false;
    bool m_isMonitoring = false;
    ShortcutModifiers m_pendingModifiers;
};

} // namespace tavrel
