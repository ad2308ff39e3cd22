#include "settings/general/shortcut_recorder.h"

#include "platform/global_keyboard.h"
#include "platform/native_key_event.h"
#include "settings/general/shortcut_capture_count.h"
#include "shortcuts/shortcut_store.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <algorithm>
#include <array>
#include <bit>

namespace tavrel {

namespace {

constexpr quint16 escapeKeyCode = 53;

// Caps Lock, Function and every other flag are dropped.
ShortcutModifiers modifiersOf(quint64 flags) {
    ShortcutModifiers modifiers;
    if (flags & ModifierFlag::command)
        modifiers = modifiers | ShortcutModifiers::command;
    if (flags & ModifierFlag::option)
        modifiers = modifiers | ShortcutModifiers::option;
    if (flags & ModifierFlag::control)
        modifiers = modifiers | ShortcutModifiers::control;
    if (flags & ModifierFlag::shift)
        modifiers = modifiers | ShortcutModifiers::shift;
    return modifiers;
}

int memberCount(ShortcutModifiers modifiers) {
    return std::popcount(quint8(modifiers.rawValue() & 0x0f));
}

} // namespace

ShortcutRecorder::ShortcutRecorder(ShortcutStore& store,
                                   std::shared_ptr<ShortcutCaptureCount> captures, QObject* parent)
    : QObject(parent), m_store(&store), m_captures(std::move(captures)),
      m_shortcut(store.shortcut()) {}

ShortcutRecorder::~ShortcutRecorder() {
    if (m_isCapturing)
        cancelCapture();
}

bool ShortcutRecorder::isModifierKey(quint16 keyCode) {
    // The modifiers, Caps Lock, Function, and Num Lock (at the keypad Clear position).
    static constexpr std::array<quint16, 11> modifierKeys{55, 54, 56, 60, 58, 61,
                                                          59, 62, 57, 63, 71};
    return std::ranges::find(modifierKeys, keyCode) != modifierKeys.end();
}

void ShortcutRecorder::startCapture() {
    m_pendingModifiers = {};
    if (m_isCapturing)
        return;
    m_isCapturing = true;
    Q_EMIT capturingChanged();
    if (!m_isMonitoring && QCoreApplication::instance()) {
        QCoreApplication::instance()->installEventFilter(this);
        m_isMonitoring = true;
    }
    m_captures->begin();
}

void ShortcutRecorder::cancelCapture() {
    m_pendingModifiers = {};
    setShortcut(m_store->shortcut());
    stopMonitoring();
    endCapture();
}

void ShortcutRecorder::clear() {
    m_pendingModifiers = {};
    setShortcut(std::nullopt);
    m_store->disable();
    stopMonitoring();
    endCapture();
}

bool ShortcutRecorder::handleKeyDown(quint16 keyCode, ShortcutModifiers modifiers) {
    if (!m_isCapturing)
        return false;
    if (keyCode == escapeKeyCode)
        cancelCapture();
    else if (!isModifierKey(keyCode))
        commit(Shortcut{keyCode, modifiers});
    return true;
}

bool ShortcutRecorder::handleFlagsChanged(ShortcutModifiers held) {
    if (!m_isCapturing)
        return false;
    if (memberCount(held) >= 2) {
        m_pendingModifiers = held;
        setShortcut(Shortcut{Shortcut::noKeyCode, held});
    } else if (held.isEmpty() && !m_pendingModifiers.isEmpty()) {
        commit(Shortcut{Shortcut::noKeyCode, m_pendingModifiers});
    }
    return true;
}

bool ShortcutRecorder::eventFilter(QObject*, QEvent* event) {
    if (!m_isCapturing)
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Accepted so that no menu or button shortcut fires on the key being recorded.
        event->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto& keyEvent = static_cast<const QKeyEvent&>(*event);
        const NativeKey key = readNativeKey(keyEvent);
        const ShortcutModifiers held = modifiersOf(key.modifierFlags);
        if (!key.keyCode)
            return true;
        if (isModifierKey(*key.keyCode))
            return handleFlagsChanged(held);
        if (event->type() == QEvent::KeyPress && !keyEvent.isAutoRepeat())
            return handleKeyDown(*key.keyCode, held);
        return true;
    }
    default:
        return false;
    }
}

void ShortcutRecorder::setShortcut(const std::optional<Shortcut>& shortcut) {
    if (shortcut == m_shortcut)
        return;
    m_shortcut = shortcut;
    Q_EMIT shortcutChanged();
}

void ShortcutRecorder::commit(const Shortcut& shortcut) {
    m_pendingModifiers = {};
    setShortcut(shortcut);
    m_store->save(shortcut);
    stopMonitoring();
    endCapture();
}

void ShortcutRecorder::stopMonitoring() {
    if (!m_isMonitoring)
        return;
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    m_isMonitoring = false;
}

void ShortcutRecorder::endCapture() {
    if (!m_isCapturing)
        return;
    m_isCapturing = false;
    m_captures->end();
    Q_EMIT capturingChanged();
}

} // namespace tavrel
