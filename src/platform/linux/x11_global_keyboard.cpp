#include "platform/linux/x11_global_keyboard.h"

#include "core/log.h"
#include "platform/linux/x11_key_codes.h"

#include <QSocketNotifier>
#include <QTimer>
#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

// The XKB header names a field "explicit", a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

namespace tavrel {

namespace {

const Logger& log() {
    static const Logger logger("GlobalKeyboard");
    return logger;
}

// Names and numbers: src/platform/README.md.
// Hot-key modifier mask bits.
constexpr quint32 commandKey = 0x0100;
constexpr quint32 shiftKey = 0x0200;
constexpr quint32 optionKey = 0x0800;
constexpr quint32 controlKey = 0x1000;

// Keysyms that name the modifiers we look for in the server's modifier map.
constexpr xcb_keysym_t altLeft = 0xffe9;
constexpr xcb_keysym_t altRight = 0xffea;
constexpr xcb_keysym_t superLeft = 0xffeb;
constexpr xcb_keysym_t superRight = 0xffec;
constexpr xcb_keysym_t numLock = 0xff7f;

// Shift_L .. Hyper_R (Caps and Shift Lock among them), Num and Scroll Lock, Mode_switch, and
// ISO_Lock .. ISO_Level5_Lock (level and group shifts, latches and locks).
bool isModifierKeysym(xcb_keysym_t symbol) {
    constexpr xcb_keysym_t scrollLock = 0xff14;
    constexpr xcb_keysym_t modeSwitch = 0xff7e;
    constexpr xcb_keysym_t isoFirst = 0xfe01;
    constexpr xcb_keysym_t isoLast = 0xfe13;
    return (symbol >= 0xffe1 && symbol <= 0xffee) || symbol == numLock || symbol == scrollLock ||
           symbol == modeSwitch || (symbol >= isoFirst && symbol <= isoLast);
}

constexpr quint8 badAccess = 10;

bool isWaylandSession() {
    return qgetenv("XDG_SESSION_TYPE") == "wayland" || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

template <typename T> struct FreeDeleter {
    void operator()(T* p) const { std::free(p); }
};
template <typename T> using XcbReply = std::unique_ptr<T, FreeDeleter<T>>;

} // namespace

X11GlobalKeyboard::X11GlobalKeyboard(QByteArray displayName)
    : m_displayName(std::move(displayName)) {}

X11GlobalKeyboard::~X11GlobalKeyboard() {
    m_notifier.reset();
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool X11GlobalKeyboard::ensureConnected() {
    if (m_connection)
        return !m_connectionLost;
    if (m_connectFailed)
        return false;
    m_connectFailed = !connectToServer();
    return !m_connectFailed;
}

bool X11GlobalKeyboard::connectToServer() {
    const QByteArray display = m_displayName.isEmpty() ? qgetenv("DISPLAY") : m_displayName;
    if (display.isEmpty()) {
        log().error(isWaylandSession() ? QStringLiteral("Wayland session without an X11 display: "
                                                        "global shortcuts are not available")
                                       : QStringLiteral("No X11 display: global shortcuts are "
                                                        "not available"));
        return false;
    }
    if (isWaylandSession())
        log().notice(QStringLiteral("Wayland session: global shortcuts reach Tavrel only while "
                                    "an X11 application has the keyboard focus"));
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(display.constData(), &screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        log().error(QStringLiteral("Cannot connect to the X11 display %1: global shortcuts are "
                                   "not available")
                        .arg(QString::fromLocal8Bit(display)));
        return false;
    }
    m_connection = connection;
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    m_root = screens.data->root;
    m_minKeyCode = setup->min_keycode;
    m_maxKeyCode = setup->max_keycode;

    XcbReply<xcb_xkb_use_extension_reply_t> xkb(xcb_xkb_use_extension_reply(
        m_connection, xcb_xkb_use_extension(m_connection, 1, 0), nullptr));
    m_hasXkb = xkb && xkb->supported;
    if (m_hasXkb) {
        m_xkbFirstEvent = xcb_get_extension_data(m_connection, &xcb_xkb_id)->first_event;
        // A held key then repeats its press only, which we drop, instead of release/press pairs.
        const uint32_t detectable = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
        XcbReply<xcb_xkb_per_client_flags_reply_t> flags(xcb_xkb_per_client_flags_reply(
            m_connection,
            xcb_xkb_per_client_flags(m_connection, XCB_XKB_ID_USE_CORE_KBD, detectable, detectable,
                                     0, 0, 0),
            nullptr));
        if (!flags || !(flags->value & detectable))
            log().error(QStringLiteral("The X server refuses detectable auto-repeat: a held "
                                       "shortcut may repeat"));
    } else {
        log().error(QStringLiteral("The X server has no XKB extension: modifier-only shortcuts "
                                   "and held shortcuts are not reliable"));
    }
    readModifierMapping();
    queryXInput2();

    m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_connection),
                                                   QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, this,
                     &X11GlobalKeyboard::readEvents);
    scheduleRead();
    return true;
}

void X11GlobalKeyboard::readModifierMapping() {
    m_altMask = XCB_MOD_MASK_1;
    m_superMask = XCB_MOD_MASK_4;
    m_numLockMask = XCB_MOD_MASK_2;
    XcbReply<xcb_get_modifier_mapping_reply_t> modifiers(xcb_get_modifier_mapping_reply(
        m_connection, xcb_get_modifier_mapping(m_connection), nullptr));
    const int keyCount = m_maxKeyCode - m_minKeyCode + 1;
    XcbReply<xcb_get_keyboard_mapping_reply_t> keyboard(xcb_get_keyboard_mapping_reply(
        m_connection, xcb_get_keyboard_mapping(m_connection, m_minKeyCode, quint8(keyCount)),
        nullptr));
    if (!modifiers || !keyboard)
        return;
    const xcb_keycode_t* modifierKeys = xcb_get_modifier_mapping_keycodes(modifiers.get());
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(keyboard.get());
    const int symbolsPerKey = keyboard->keysyms_per_keycode;
    const int keysPerModifier = modifiers->keycodes_per_modifier;
    m_modifierKeys.reset();
    for (int k = 0; k < 8 * keysPerModifier; ++k)
        m_modifierKeys.set(modifierKeys[k]);
    for (int key = m_minKeyCode; key <= m_maxKeyCode; ++key) {
        for (int s = 0; s < symbolsPerKey; ++s) {
            if (isModifierKeysym(symbols[(key - m_minKeyCode) * symbolsPerKey + s]))
                m_modifierKeys.set(size_t(key));
        }
    }
    m_modifierKeys.reset(0); // an empty slot of the modifier map
    quint16 alt = 0, super = 0, numLockFound = 0;
    // Only Mod1..Mod5 can be Alt, Super or Num Lock; Shift, Lock and Control are fixed.
    for (int modifier = 3; modifier < 8; ++modifier) {
        const quint16 mask = quint16(1u << modifier);
        for (int k = 0; k < keysPerModifier; ++k) {
            const xcb_keycode_t key = modifierKeys[modifier * keysPerModifier + k];
            if (key < m_minKeyCode || key > m_maxKeyCode)
                continue;
            for (int s = 0; s < symbolsPerKey; ++s) {
                const xcb_keysym_t symbol = symbols[(key - m_minKeyCode) * symbolsPerKey + s];
                if (!alt && (symbol == altLeft || symbol == altRight))
                    alt = mask;
                if (!super && (symbol == superLeft || symbol == superRight))
                    super = mask;
                if (!numLockFound && symbol == numLock)
                    numLockFound = mask;
            }
        }
    }
    if (alt)
        m_altMask = alt;
    if (super)
        m_superMask = super;
    if (numLockFound)
        m_numLockMask = numLockFound;
}

void X11GlobalKeyboard::queryXInput2() {
    const xcb_query_extension_reply_t* extension =
        xcb_get_extension_data(m_connection, &xcb_input_id);
    if (!extension || !extension->present)
        return;
    // Raw events reach a root-window selection whatever grabs are active from version 2.1 on.
    XcbReply<xcb_input_xi_query_version_reply_t> version(xcb_input_xi_query_version_reply(
        m_connection, xcb_input_xi_query_version(m_connection, 2, 2), nullptr));
    m_hasXInput2 = version && (version->major_version > 2 ||
                               (version->major_version == 2 && version->minor_version >= 1));
    m_xinputOpcode = extension->major_opcode;
}

QList<quint16> X11GlobalKeyboard::grabMasks(quint32 modifiers) const {
    quint16 mask = 0;
    if (modifiers & commandKey)
        mask |= m_superMask;
    if (modifiers & optionKey)
        mask |= m_altMask;
    if (modifiers & controlKey)
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & shiftKey)
        mask |= XCB_MOD_MASK_SHIFT;
    QList<quint16> masks;
    for (const quint16 locks : {quint16(0), quint16(XCB_MOD_MASK_LOCK), m_numLockMask,
                                quint16(XCB_MOD_MASK_LOCK | m_numLockMask)}) {
        if (!masks.contains(mask | locks))
            masks << quint16(mask | locks);
    }
    return masks;
}

quint32 X11GlobalKeyboard::hotKeyModifiers(quint16 state) const {
    quint32 modifiers = 0;
    if (state & m_superMask)
        modifiers |= commandKey;
    if (state & m_altMask)
        modifiers |= optionKey;
    if (state & XCB_MOD_MASK_CONTROL)
        modifiers |= controlKey;
    if (state & XCB_MOD_MASK_SHIFT)
        modifiers |= shiftKey;
    return modifiers;
}

quint64 X11GlobalKeyboard::modifierFlags(quint16 state) const {
    quint64 flags = 0;
    if (state & m_superMask)
        flags |= ModifierFlag::command;
    if (state & m_altMask)
        flags |= ModifierFlag::option;
    if (state & XCB_MOD_MASK_CONTROL)
        flags |= ModifierFlag::control;
    if (state & XCB_MOD_MASK_SHIFT)
        flags |= ModifierFlag::shift;
    if (state & XCB_MOD_MASK_LOCK)
        flags |= ModifierFlag::capsLock;
    return flags;
}

int X11GlobalKeyboard::grabKey(quint16 keyCode, quint32 modifiers) {
    if (!ensureConnected())
        return HotKeyStatus::unavailable;
    const auto key = x11KeyCode(keyCode);
    if (!key || *key < m_minKeyCode || *key > m_maxKeyCode)
        return HotKeyStatus::hotKeyInvalid;
    const QList<quint16> masks = grabMasks(modifiers);
    QList<xcb_void_cookie_t> cookies;
    for (const quint16 mask : masks)
        cookies << xcb_grab_key_checked(m_connection, 0, m_root, mask, *key, XCB_GRAB_MODE_ASYNC,
                                        XCB_GRAB_MODE_ASYNC);
    int status = HotKeyStatus::noError;
    for (const auto& cookie : cookies) {
        if (xcb_generic_error_t* error = xcb_request_check(m_connection, cookie)) {
            status = error->error_code == badAccess ? HotKeyStatus::hotKeyExists
                                                    : HotKeyStatus::hotKeyInvalid;
            std::free(error);
        }
    }
    // Waiting for the answers may have queued events the socket will not announce again.
    scheduleRead();
    if (status != HotKeyStatus::noError)
        ungrabKey(keyCode, modifiers);
    return status;
}

void X11GlobalKeyboard::ungrabKey(quint16 keyCode, quint32 modifiers) {
    const auto key = x11KeyCode(keyCode);
    if (!m_connection || m_connectionLost || !key)
        return;
    for (const quint16 mask : grabMasks(modifiers))
        xcb_ungrab_key(m_connection, *key, m_root, mask);
    xcb_flush(m_connection);
}

bool X11GlobalKeyboard::startWatchingModifiers() {
    if (!ensureConnected() || !m_hasXkb)
        return false;
    xcb_xkb_select_events_details_t details{};
    details.affectState = XCB_XKB_STATE_PART_MODIFIER_BASE;
    details.stateDetails = XCB_XKB_STATE_PART_MODIFIER_BASE;
    xcb_generic_error_t* error = xcb_request_check(
        m_connection,
        xcb_xkb_select_events_aux_checked(m_connection, XCB_XKB_ID_USE_CORE_KBD,
                                          XCB_XKB_EVENT_TYPE_STATE_NOTIFY, 0, 0, 0, 0, &details));
    scheduleRead();
    if (error) {
        std::free(error);
        log().error(QStringLiteral("The X server refused keyboard state events: modifier-only "
                                   "shortcuts are not available"));
        return false;
    }
    return true;
}

void X11GlobalKeyboard::stopWatchingModifiers() {
    if (!m_connection || m_connectionLost)
        return;
    xcb_xkb_select_events_details_t details{};
    xcb_xkb_select_events_aux(m_connection, XCB_XKB_ID_USE_CORE_KBD,
                              XCB_XKB_EVENT_TYPE_STATE_NOTIFY, XCB_XKB_EVENT_TYPE_STATE_NOTIFY, 0,
                              0, 0, &details);
    xcb_flush(m_connection);
}

bool X11GlobalKeyboard::startWatchingKeyDowns() {
    if (!ensureConnected())
        return false;
    if (!m_hasXInput2 || !selectRawKeyPresses(true)) {
        if (!m_loggedNoKeyDowns)
            log().error(QStringLiteral("The X server has no XInput 2.1 raw key events: a "
                                       "modifier-only hold shortcut pressed inside another "
                                       "shortcut still starts a dictation"));
        m_loggedNoKeyDowns = true;
        return false;
    }
    // A key that went down before the selection reached the server is still held now.
    if (isNonModifierKeyDown())
        nonModifierKeyWentDown();
    return true;
}

void X11GlobalKeyboard::stopWatchingKeyDowns() {
    if (m_connection && !m_connectionLost && m_hasXInput2)
        selectRawKeyPresses(false);
}

bool X11GlobalKeyboard::selectRawKeyPresses(bool selected) {
    struct {
        xcb_input_event_mask_t head;
        uint32_t bits;
    } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1},
           selected ? uint32_t(XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS) : 0u};
    xcb_generic_error_t* error = xcb_request_check(
        m_connection, xcb_input_xi_select_events_checked(m_connection, m_root, 1, &mask.head));
    scheduleRead();
    if (!error)
        return true;
    std::free(error);
    return false;
}

bool X11GlobalKeyboard::isNonModifierKeyDown() {
    XcbReply<xcb_query_keymap_reply_t> keymap(
        xcb_query_keymap_reply(m_connection, xcb_query_keymap(m_connection), nullptr));
    if (!keymap)
        return false;
    for (int key = m_minKeyCode; key <= m_maxKeyCode; ++key) {
        const bool down = keymap->keys[key / 8] & (1u << (key % 8));
        if (down && !m_modifierKeys.test(size_t(key)))
            return true;
    }
    return false;
}

void X11GlobalKeyboard::scheduleRead() {
    if (m_readScheduled)
        return;
    m_readScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_readScheduled = false;
        readEvents();
    });
}

void X11GlobalKeyboard::readEvents() {
    if (!m_connection || m_connectionLost)
        return;
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        handleEvent(event);
        std::free(event);
    }
    if (xcb_connection_has_error(m_connection)) {
        m_connectionLost = true;
        m_notifier.reset();
        log().error(QStringLiteral("Lost the connection to the X server: global shortcuts "
                                   "stopped"));
    }
}

void X11GlobalKeyboard::handleEvent(const xcb_generic_event_t* event) {
    const quint8 type = event->response_type & 0x7f;
    if (type == XCB_KEY_PRESS) {
        const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
        if (const auto code = virtualKeyCode(key->detail))
            grabbedKeyPressed(*code, hotKeyModifiers(key->state));
    } else if (type == XCB_KEY_RELEASE) {
        const auto* key = reinterpret_cast<const xcb_key_release_event_t*>(event);
        if (const auto code = virtualKeyCode(key->detail))
            grabbedKeyReleased(*code);
    } else if (type == XCB_GE_GENERIC && m_hasXInput2) {
        const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
        if (generic->extension != m_xinputOpcode || generic->event_type != XCB_INPUT_RAW_KEY_PRESS)
            return;
        const auto* raw = reinterpret_cast<const xcb_input_raw_key_press_event_t*>(event);
        if (raw->detail < m_modifierKeys.size() && !m_modifierKeys.test(raw->detail))
            nonModifierKeyWentDown();
    } else if (type == XCB_MAPPING_NOTIFY) {
        readModifierMapping();
    } else if (m_hasXkb && type == m_xkbFirstEvent) {
        const auto* xkb = reinterpret_cast<const xcb_xkb_state_notify_event_t*>(event);
        if (xkb->xkbType == XCB_XKB_STATE_NOTIFY)
            modifierFlagsChanged(modifierFlags(xkb->baseMods));
    }
}

} // namespace tavrel
