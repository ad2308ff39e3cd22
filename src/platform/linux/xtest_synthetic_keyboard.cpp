#include "platform/linux/xtest_synthetic_keyboard.h"

#include "core/log.h"

#include <QHash>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <optional>
#include <vector>

namespace tavrel {

namespace {

const Logger log("TextInsertion");

constexpr std::chrono::milliseconds modifierPollInterval{10};

int ignoreXErrors(Display*, XErrorEvent* event) {
    log.error(
        QStringLiteral("X error %1 in request %2").arg(event->error_code).arg(event->request_code));
    return 0;
}

KeySym keysymForCodePoint(char32_t codePoint) {
    if (codePoint == U'\t')
        return XK_Tab;
    if ((codePoint >= 0x20 && codePoint <= 0x7e) || (codePoint >= 0xa0 && codePoint <= 0xff))
        return codePoint;
    return 0x01000000 + codePoint;
}

struct KeyStroke {
    KeyCode keyCode = 0;
    bool shifted = false;
};

// The core keyboard map as the server holds it now (Xlib's own copy goes stale once we change
// the map, since this connection never reads the change notifications).
class KeyboardMap {
public:
    explicit KeyboardMap(Display* display) {
        XDisplayKeycodes(display, &m_minKeyCode, &m_maxKeyCode);
        KeySym* keysyms = XGetKeyboardMapping(display, KeyCode(m_minKeyCode),
                                              m_maxKeyCode - m_minKeyCode + 1, &m_perKeyCode);
        if (keysyms) {
            m_keysyms.assign(keysyms, keysyms + (m_maxKeyCode - m_minKeyCode + 1) * m_perKeyCode);
            XFree(keysyms);
        }
    }

    // A key producing the keysym at the first or shifted level of the first group.
    std::optional<KeyStroke> find(KeySym keysym) const {
        for (int code = m_minKeyCode; code <= m_maxKeyCode; ++code) {
            for (int level = 0; level < std::min(m_perKeyCode, 2); ++level) {
                if (at(code, level) == keysym)
                    return KeyStroke{KeyCode(code), level == 1};
            }
        }
        return std::nullopt;
    }

    // Key codes that carry no keysym at all; the highest first, away from real keys.
    QList<KeyCode> spareKeyCodes() const {
        QList<KeyCode> spare;
        for (int code = m_maxKeyCode; code >= m_minKeyCode; --code) {
            bool empty = true;
            for (int level = 0; level < m_perKeyCode && empty; ++level)
                empty = at(code, level) == NoSymbol;
            if (empty)
                spare.append(KeyCode(code));
        }
        return spare;
    }

    int perKeyCode() const { return m_perKeyCode; }

private:
    KeySym at(int code, int level) const {
        const std::size_t index = std::size_t(code - m_minKeyCode) * m_perKeyCode + level;
        return index < m_keysyms.size() ? m_keysyms[index] : NoSymbol;
    }

    int m_minKeyCode = 8;
    int m_maxKeyCode = 8;
    int m_perKeyCode = 0;
    std::vector<KeySym> m_keysyms;
};

// A key for a keysym the map lacks: a spare key code lent to it, mapped at once. mappedNow
// holds the codes mapped during this typing call.
std::optional<KeyStroke> borrowKeyFor(Display* display, BorrowedKeyCodes& borrowed, KeySym keysym,
                                      const KeyboardMap& map, QList<quint8>& mappedNow) {
    const std::optional<BorrowedKeyCodes::Loan> loan =
        borrowed.lend(quint32(keysym), map.spareKeyCodes());
    if (!loan)
        return std::nullopt;
    // A code lent before this call and no longer carrying its keysym was reset by someone else.
    if (loan->isNew || !mappedNow.contains(loan->keyCode)) {
        KeySym both[2] = {keysym, keysym};
        XChangeKeyboardMapping(display, loan->keyCode, 2, both, 1);
        XSync(display, False);
        mappedNow.append(loan->keyCode);
    }
    return KeyStroke{loan->keyCode, false};
}

} // namespace

XTestSyntheticKeyboard::XTestSyntheticKeyboard(QByteArray displayName, ThreadSleeper sleeper)
    : m_displayName(std::move(displayName)), m_sleeper(std::move(sleeper)) {
    m_giveBackTimer.setSingleShot(true);
    m_giveBackTimer.setInterval(borrowedKeyHoldTime);
    QObject::connect(&m_giveBackTimer, &QTimer::timeout, [this] { giveBackBorrowedKeys(); });
}

XTestSyntheticKeyboard::~XTestSyntheticKeyboard() {
    m_giveBackTimer.stop();
    giveBackBorrowedKeys();
    if (m_display)
        XCloseDisplay(m_display);
}

bool XTestSyntheticKeyboard::ensureConnected() {
    if (m_display)
        return true;
    if (m_connectFailed)
        return false;
    m_display = XOpenDisplay(m_displayName.isEmpty() ? nullptr : m_displayName.constData());
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (m_display && !XTestQueryExtension(m_display, &eventBase, &errorBase, &major, &minor)) {
        log.error(QStringLiteral("The X server has no XTEST extension"));
        XCloseDisplay(m_display);
        m_display = nullptr;
    }
    if (!m_display) {
        m_connectFailed = true;
        return false;
    }
    XSetErrorHandler(ignoreXErrors);
    return true;
}

bool XTestSyntheticKeyboard::isAvailable() {
    return ensureConnected();
}

QList<quint8> XTestSyntheticKeyboard::heldModifierKeys() {
    QList<quint8> held;
    XModifierKeymap* modifiers = XGetModifierMapping(m_display);
    if (!modifiers)
        return held;
    char keys[32] = {};
    XQueryKeymap(m_display, keys);
    const KeyCode numLock = XKeysymToKeycode(m_display, XK_Num_Lock);
    for (int index = 0; index < 8; ++index) {
        if (index == LockMapIndex)
            continue;
        const KeyCode* row = modifiers->modifiermap + index * modifiers->max_keypermod;
        if (numLock && std::find(row, row + modifiers->max_keypermod, numLock) !=
                           row + modifiers->max_keypermod)
            continue;
        for (int i = 0; i < modifiers->max_keypermod; ++i) {
            const KeyCode code = row[i];
            if (code && (keys[code / 8] & (1 << (code % 8))) && !held.contains(code))
                held.append(code);
        }
    }
    XFreeModifiermap(modifiers);
    return held;
}

void XTestSyntheticKeyboard::waitForModifierRelease() {
    for (auto waited = std::chrono::milliseconds::zero(); waited < modifierReleaseWait;
         waited += modifierPollInterval) {
        if (heldModifierKeys().isEmpty())
            return;
        m_sleeper(modifierPollInterval);
    }
    const QList<quint8> held = heldModifierKeys();
    if (held.isEmpty())
        return;
    // Still down: released for our keys only; the user's own release comes later and is harmless.
    log.info(QStringLiteral("Modifier keys still held, released before typing"));
    for (const quint8 code : held)
        sendKey(code, false);
}

void XTestSyntheticKeyboard::sendKey(quint8 keyCode, bool down) {
    XTestFakeKeyEvent(m_display, keyCode, down ? True : False, CurrentTime);
}

bool XTestSyntheticKeyboard::postPasteChord() {
    if (!ensureConnected())
        return false;
    const KeyboardMap map(m_display);
    const auto control = map.find(XK_Control_L);
    const auto v = map.find(XK_v);
    if (!control || !v)
        return false;
    waitForModifierRelease();
    sendKey(control->keyCode, true);
    sendKey(v->keyCode, true);
    sendKey(v->keyCode, false);
    sendKey(control->keyCode, false);
    XSync(m_display, False);
    return true;
}

bool XTestSyntheticKeyboard::postText(const QString& text) {
    if (!ensureConnected())
        return false;
    const KeyboardMap map(m_display);
    m_keysymsPerKeyCode = map.perKeyCode();
    const auto shift = map.find(XK_Shift_L);
    waitForModifierRelease();
    QList<quint8> mappedNow;
    for (const char32_t codePoint : text.toUcs4()) {
        const KeySym keysym = keysymForCodePoint(codePoint);
        std::optional<KeyStroke> stroke = map.find(keysym);
        if (!stroke || (stroke->shifted && !shift))
            stroke = borrowKeyFor(m_display, m_borrowed, keysym, map, mappedNow);
        if (!stroke)
            continue;
        if (stroke->shifted)
            sendKey(shift->keyCode, true);
        sendKey(stroke->keyCode, true);
        sendKey(stroke->keyCode, false);
        if (stroke->shifted)
            sendKey(shift->keyCode, false);
    }
    XSync(m_display, False);
    if (!m_borrowed.isEmpty())
        m_giveBackTimer.start();
    return true;
}

void XTestSyntheticKeyboard::giveBackBorrowedKeys() {
    const QList<quint8> codes = m_borrowed.giveBackAll();
    if (codes.isEmpty() || !m_display)
        return;
    std::vector<KeySym> empty(std::max(m_keysymsPerKeyCode, 1), NoSymbol);
    for (const quint8 code : codes)
        XChangeKeyboardMapping(m_display, code, int(empty.size()), empty.data(), 1);
    XSync(m_display, False);
}

bool XTestSyntheticKeyboard::postLineBreak() {
    if (!ensureConnected())
        return false;
    const KeyboardMap map(m_display);
    const auto shift = map.find(XK_Shift_L);
    const auto enter = map.find(XK_Return);
    if (!shift || !enter)
        return false;
    waitForModifierRelease();
    sendKey(shift->keyCode, true);
    sendKey(enter->keyCode, true);
    sendKey(enter->keyCode, false);
    sendKey(shift->keyCode, false);
    XSync(m_display, False);
    return true;
}

} // namespace tavrel
