#include "platform/linux/xtest_synthetic_keyboard.h"

#include "core/log.h"
#include "platform/linux/x11_key_codes.h"
#include "platform/linux/xkb_keyboard_map.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <algorithm>
#include <optional>
#include <vector>

namespace tavrel {

namespace {

const Logger log("TextInsertion");

constexpr std::chrono::milliseconds heldKeyPollInterval{10};
constexpr std::chrono::milliseconds pingPollInterval{2};

int ignoreXErrors(Display*, XErrorEvent* event) {
    log.error(
        QStringLiteral("X error %1 in request %2").arg(event->error_code).arg(event->request_code));
    return 0;
}

// The keysym typing the character; nothing for control characters, which no key types.
std::optional<KeySym> keysymForCodePoint(char32_t codePoint) {
    if (codePoint == U'\t')
        return XK_Tab;
    if ((codePoint >= 0x20 && codePoint <= 0x7e) || (codePoint >= 0xa0 && codePoint <= 0xff))
        return codePoint;
    if (codePoint < 0x100 || codePoint > 0x10ffff)
        return std::nullopt;
    return 0x01000000 + codePoint;
}

void logShortcutStillDown() {
    log.notice(QStringLiteral("A shortcut's key is still down after %1 ms: no keys sent")
                   .arg(XTestSyntheticKeyboard::heldKeyWait.count()));
}

// Whether the key is down in an XQueryKeymap answer.
bool isDown(const char (&keys)[32], quint8 code) {
    return keys[code / 8] & (1 << (code % 8));
}

} // namespace

XTestSyntheticKeyboard::XTestSyntheticKeyboard(QByteArray displayName, ThreadSleeper sleeper,
                                               ShortcutKeys shortcutKeys)
    : m_displayName(std::move(displayName)), m_sleeper(std::move(sleeper)),
      m_shortcutKeys(std::move(shortcutKeys)) {
    m_giveBackTimer.setSingleShot(true);
    m_giveBackTimer.setInterval(borrowedKeyHoldTime);
    QObject::connect(&m_giveBackTimer, &QTimer::timeout, [this] { giveBackBorrowedKeys(); });
    // Connected once the event loop runs, so that the first paste does not wait for it.
    QTimer::singleShot(0, &m_giveBackTimer, [this] { ensureConnected(); });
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
    m_protocolsAtom = XInternAtom(m_display, "WM_PROTOCOLS", False);
    m_pingAtom = XInternAtom(m_display, "_NET_WM_PING", False);
    return true;
}

bool XTestSyntheticKeyboard::isAvailable() {
    return ensureConnected();
}

QList<quint8> XTestSyntheticKeyboard::shortcutKeyCodes() const {
    QList<quint8> codes;
    for (const quint16 key : m_shortcutKeys ? m_shortcutKeys() : QList<quint16>()) {
        if (const std::optional<quint8> code = x11KeyCode(key))
            codes.append(*code);
    }
    return codes;
}

// The keys of the modifiers, Lock and NumLock aside.
QList<quint8> XTestSyntheticKeyboard::modifierKeyCodes() {
    QList<quint8> codes;
    XModifierKeymap* modifiers = XGetModifierMapping(m_display);
    if (!modifiers)
        return codes;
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
            if (code && !codes.contains(code))
                codes.append(code);
        }
    }
    XFreeModifiermap(modifiers);
    return codes;
}

QList<quint8> XTestSyntheticKeyboard::heldKeysAmong(const QList<quint8>& keyCodes) {
    char keys[32] = {};
    XQueryKeymap(m_display, keys);
    QList<quint8> held;
    for (const quint8 code : keyCodes) {
        if (isDown(keys, code))
            held.append(code);
    }
    return held;
}

// Polls the keys until none is down or the wait is over; those down at the last poll.
QList<quint8> XTestSyntheticKeyboard::stillHeldAfterWait(const QList<quint8>& keyCodes) {
    for (auto waited = std::chrono::milliseconds::zero(); waited < heldKeyWait;
         waited += heldKeyPollInterval) {
        if (heldKeysAmong(keyCodes).isEmpty())
            return {};
        m_sleeper(heldKeyPollInterval);
    }
    return heldKeysAmong(keyCodes);
}

// The grab of a shortcut ends only when its key is up, whatever became of its modifiers: a
// user often lets go of Alt well before Space. Every registered shortcut's key counts, also one
// whose press Tavrel has not seen yet because its main thread is busy sending keys.
bool XTestSyntheticKeyboard::waitForShortcutRelease() {
    const QList<quint8> codes = shortcutKeyCodes();
    // Keys that cannot be sent cannot reach a grab either: what then tries to send some says
    // that it could not.
    if (codes.isEmpty() || !ensureConnected())
        return true;
    if (stillHeldAfterWait(codes).isEmpty())
        return true;
    logShortcutStillDown();
    return false;
}

// Checked right before each send, so that no key pressed meanwhile is missed. Modifiers still
// down after the wait are released for our keys; the user's own release comes later and is
// harmless. A shortcut's key still down: nothing may be sent.
bool XTestSyntheticKeyboard::readyToSend() {
    const QList<quint8> shortcuts = shortcutKeyCodes();
    const QList<quint8> held = stillHeldAfterWait(modifierKeyCodes() + shortcuts);
    if (std::any_of(held.begin(), held.end(),
                    [&](quint8 code) { return shortcuts.contains(code); })) {
        logShortcutStillDown();
        return false;
    }
    if (!held.isEmpty())
        log.info(QStringLiteral("Modifier keys still held, released before typing"));
    for (const quint8 code : held)
        sendKey(code, false);
    return true;
}

void XTestSyntheticKeyboard::sendKey(quint8 keyCode, bool down) {
    XTestFakeKeyEvent(m_display, keyCode, down ? True : False, CurrentTime);
}

KeySendResult XTestSyntheticKeyboard::postPasteChord(PasteChord chord) {
    if (!ensureConnected())
        return KeySendResult::failed;
    const XkbKeyboardMap map(m_display);
    const bool insert = chord == PasteChord::shiftInsert;
    QList<unsigned long> modifierKeysyms;
    if (!insert)
        modifierKeysyms << XK_Control_L;
    if (chord != PasteChord::controlV)
        modifierKeysyms << XK_Shift_L;
    QList<quint8> modifiers;
    for (const unsigned long keysym : std::as_const(modifierKeysyms)) {
        const std::optional<quint8> modifier = map.keyCarrying(keysym);
        if (!modifier)
            return KeySendResult::failed;
        modifiers << *modifier;
    }
    const std::optional<quint8> key = map.keyCarrying(insert ? XK_Insert : XK_v);
    if (!key)
        return KeySendResult::failed;
    if (!readyToSend())
        return KeySendResult::shortcutHeld;
    for (const quint8 modifier : std::as_const(modifiers))
        sendKey(modifier, true);
    sendKey(*key, true);
    sendKey(*key, false);
    for (auto modifier = modifiers.crbegin(); modifier != modifiers.crend(); ++modifier)
        sendKey(*modifier, false);
    XSync(m_display, False);
    return KeySendResult::sent;
}

bool XTestSyntheticKeyboard::canType(const QString& text) {
    if (!ensureConnected())
        return false;
    const XkbKeyboardMap map(m_display);
    return canTypeWith(map, text);
}

bool XTestSyntheticKeyboard::canTypeWith(const XkbKeyboardMap& map, const QString& text) const {
    if (!map.isValid())
        return false;
    // A code that is or was spare can carry any character, one after another.
    const bool canBorrow = !m_borrowed.isEmpty() || !map.spareKeyCodes().isEmpty();
    const bool hasShift = map.keyCarrying(XK_Shift_L).has_value();
    for (const char32_t codePoint : text.toUcs4()) {
        const std::optional<KeySym> keysym = keysymForCodePoint(codePoint);
        if (!keysym)
            return false;
        const std::optional<KeyStroke> stroke = map.find(*keysym);
        if ((!stroke || (stroke->shifted && !hasShift)) && !canBorrow)
            return false;
    }
    return true;
}

KeySendResult XTestSyntheticKeyboard::postText(const QString& text) {
    if (!ensureConnected())
        return KeySendResult::failed;
    const XkbKeyboardMap map(m_display);
    if (!canTypeWith(map, text)) {
        log.info(QStringLiteral("Text holds a character that no key can type"));
        return KeySendResult::failed;
    }
    const std::optional<quint8> shift = map.keyCarrying(XK_Shift_L);
    if (!readyToSend())
        return KeySendResult::shortcutHeld;
    // Caps Lock would change the case of letters; the keys carry the state they were sent in.
    if (map.capsLockOn())
        XkbLockModifiers(m_display, XkbUseCoreKbd, LockMask, 0);
    m_mappedNow.clear();
    m_spareNow = map.spareKeyCodes();
    bool typedAll = true;
    const QList<uint> codePoints = text.toUcs4();
    qsizetype lentUntil = 0;
    for (qsizetype i = 0; i < codePoints.size(); ++i) {
        if (i == lentUntil)
            lentUntil = std::max(i + 1, lendKeysAhead(codePoints, i, map));
        const std::optional<KeyStroke> stroke = strokeFor(*keysymForCodePoint(codePoints[i]), map);
        if (!stroke) {
            typedAll = false;
            break;
        }
        if (stroke->shifted)
            sendKey(*shift, true);
        sendKey(stroke->keyCode, true);
        sendKey(stroke->keyCode, false);
        if (stroke->shifted)
            sendKey(*shift, false);
    }
    if (map.capsLockOn())
        XkbLockModifiers(m_display, XkbUseCoreKbd, LockMask, LockMask);
    XSync(m_display, False);
    if (!m_borrowed.isEmpty())
        m_giveBackTimer.start();
    return typedAll ? KeySendResult::sent : KeySendResult::failed;
}

std::optional<KeyStroke> XTestSyntheticKeyboard::strokeFor(KeySym keysym,
                                                           const XkbKeyboardMap& map) {
    if (const std::optional<KeyStroke> stroke = ownKeyFor(keysym, map))
        return stroke;
    return borrowKeyFor(keysym, map, true);
}

// A lent code is the loans' to answer for: the map read at the start of the text shows what it
// carried then, and typing on it must count as its use.
std::optional<KeyStroke> XTestSyntheticKeyboard::ownKeyFor(KeySym keysym,
                                                           const XkbKeyboardMap& map) const {
    const std::optional<KeyStroke> stroke = map.find(keysym);
    if (stroke && !m_borrowed.isLent(stroke->keyCode) &&
        (!stroke->shifted || map.keyCarrying(XK_Shift_L)))
        return stroke;
    return std::nullopt;
}

// A key for a keysym the map lacks: a spare or recycled key code lent to it, mapped at once.
// A code that needs a settle first gets one only if maySettle.
std::optional<KeyStroke>
XTestSyntheticKeyboard::borrowKeyFor(KeySym keysym, const XkbKeyboardMap& map, bool maySettle) {
    std::optional<BorrowedKeyCodes::Loan> loan = m_borrowed.lend(quint32(keysym), m_spareNow);
    if (loan && loan->needsSettle && maySettle) {
        settle();
        loan = m_borrowed.lend(quint32(keysym), m_spareNow);
    }
    if (!loan || loan->needsSettle)
        return std::nullopt;
    // A code lent before may have been reset by someone else meanwhile.
    const KeySym carried = m_mappedNow.value(loan->keyCode, map.firstKeysym(loan->keyCode));
    if (loan->isNew || carried != keysym) {
        KeySym both[2] = {keysym, keysym};
        XChangeKeyboardMapping(m_display, loan->keyCode, 2, both, 1);
        XSync(m_display, False);
        m_mappedNow.insert(loan->keyCode, keysym);
        m_mapChangedSincePing = true;
    }
    return KeyStroke{loan->keyCode, false};
}

// Lends keys to the characters from `from` on, as far as the codes go without another settle,
// then pings the application if the map changed: Chromium reads a changed map on its own time,
// and a key on a code before then types nothing or the code's earlier character. Lending ahead
// keeps those pings, and the map rebuilds they cost an application (Qt's are slow), few.
// Gives where lending stopped.
qsizetype XTestSyntheticKeyboard::lendKeysAhead(const QList<uint>& codePoints, qsizetype from,
                                                const XkbKeyboardMap& map) {
    qsizetype next = from;
    for (; next < codePoints.size(); ++next) {
        const KeySym keysym = *keysymForCodePoint(codePoints[next]);
        if (!ownKeyFor(keysym, map) && !borrowKeyFor(keysym, map, next == from))
            break;
    }
    if (m_mapChangedSincePing) {
        pingFocusedApplication();
        m_mapChangedSincePing = false;
    }
    return next;
}

// The target takes the keys sent so far with the map they were sent under: an application
// reads a changed map when it gets to a key, so the next change waits until it got to them.
void XTestSyntheticKeyboard::settle() {
    XSync(m_display, False);
    if (!pingFocusedApplication())
        m_sleeper(borrowedKeySettleTime);
    m_borrowed.settled();
}

// The window with the focus, or its nearest ancestor, that answers pings.
unsigned long XTestSyntheticKeyboard::pingableFocusWindow() {
    Window window = None;
    int revert = 0;
    XGetInputFocus(m_display, &window, &revert);
    const Window root = DefaultRootWindow(m_display);
    if (window == PointerRoot) {
        Window rootReturn = None, child = None;
        int x = 0, y = 0, rootX = 0, rootY = 0;
        unsigned int mask = 0;
        XQueryPointer(m_display, root, &rootReturn, &child, &rootX, &rootY, &x, &y, &mask);
        window = child;
    }
    for (int level = 0; level < 32 && window != None && window != root; ++level) {
        Atom* protocols = nullptr;
        int count = 0;
        if (XGetWMProtocols(m_display, window, &protocols, &count)) {
            const bool pingable =
                std::find(protocols, protocols + count, m_pingAtom) != protocols + count;
            XFree(protocols);
            if (pingable)
                return window;
        }
        Window rootReturn = None, parent = None;
        Window* children = nullptr;
        unsigned int childCount = 0;
        if (!XQueryTree(m_display, window, &rootReturn, &parent, &children, &childCount))
            return None;
        if (children)
            XFree(children);
        window = parent;
    }
    return None;
}

// Applications answer a ping in the order of their events, so the answer means every key sent
// before it was taken. False when the focused application does not answer pings (in time).
bool XTestSyntheticKeyboard::pingFocusedApplication() {
    const Window target = pingableFocusWindow();
    if (target == None)
        return false;
    const Window root = DefaultRootWindow(m_display);
    // The answer goes to the root window, for its substructure (GTK, Chromium) or its structure
    // (Qt); listened to only while waiting for it.
    XSelectInput(m_display, root, SubstructureNotifyMask | StructureNotifyMask);
    XEvent ping{};
    ping.xclient.type = ClientMessage;
    ping.xclient.window = target;
    ping.xclient.message_type = m_protocolsAtom;
    ping.xclient.format = 32;
    ping.xclient.data.l[0] = long(m_pingAtom);
    ping.xclient.data.l[1] = ++m_pingStamp;
    ping.xclient.data.l[2] = long(target);
    XSendEvent(m_display, target, False, NoEventMask, &ping);
    XFlush(m_display);
    bool answered = false;
    for (auto waited = std::chrono::milliseconds::zero(); !answered && waited < pingAnswerWait;
         waited += pingPollInterval) {
        while (!answered && XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
            answered = event.type == ClientMessage &&
                       event.xclient.message_type == m_protocolsAtom &&
                       event.xclient.data.l[0] == long(m_pingAtom) &&
                       event.xclient.data.l[1] == m_pingStamp;
        }
        if (!answered)
            m_sleeper(pingPollInterval);
    }
    XSelectInput(m_display, root, NoEventMask);
    // Drops whatever else the root window reported meanwhile.
    XSync(m_display, True);
    return answered;
}

void XTestSyntheticKeyboard::giveBackBorrowedKeys() {
    const QList<quint8> codes = m_borrowed.giveBackAll();
    if (codes.isEmpty() || !m_display)
        return;
    int keysymsPerKeyCode = 1;
    if (KeySym* current = XGetKeyboardMapping(m_display, codes.first(), 1, &keysymsPerKeyCode))
        XFree(current);
    std::vector<KeySym> empty(std::max(keysymsPerKeyCode, 1), NoSymbol);
    for (const quint8 code : codes)
        XChangeKeyboardMapping(m_display, code, int(empty.size()), empty.data(), 1);
    XSync(m_display, False);
}

KeySendResult XTestSyntheticKeyboard::postLineBreak() {
    if (!ensureConnected())
        return KeySendResult::failed;
    const XkbKeyboardMap map(m_display);
    const auto shift = map.keyCarrying(XK_Shift_L);
    const auto enter = map.keyCarrying(XK_Return);
    if (!shift || !enter)
        return KeySendResult::failed;
    if (!readyToSend())
        return KeySendResult::shortcutHeld;
    sendKey(*shift, true);
    sendKey(*enter, true);
    sendKey(*enter, false);
    sendKey(*shift, false);
    XSync(m_display, False);
    return KeySendResult::sent;
}

} // namespace tavrel
