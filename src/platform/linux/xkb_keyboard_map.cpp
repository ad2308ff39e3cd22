#include "platform/linux/xkb_keyboard_map.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace tavrel {

namespace {

// The group a key shows when the keyboard is in group, as XKB folds groups the key lacks.
int effectiveGroup(XkbDescPtr xkb, int keyCode, int group) {
    const int groups = XkbKeyNumGroups(xkb, keyCode);
    if (groups <= 0)
        return -1;
    if (group < groups)
        return group;
    const unsigned char info = XkbKeyGroupInfo(xkb, keyCode);
    switch (XkbOutOfRangeGroupAction(info)) {
    case XkbClampIntoRange:
        return groups - 1;
    case XkbRedirectIntoRange: {
        const int redirected = XkbOutOfRangeGroupNumber(info);
        return redirected < groups ? redirected : 0;
    }
    default:
        return group % groups;
    }
}

// The shift level the key type gives for these modifiers.
int levelFor(const XkbKeyTypeRec& type, unsigned int modifiers) {
    const unsigned int relevant = modifiers & type.mods.mask;
    for (int i = 0; i < type.map_count; ++i) {
        const XkbKTMapEntryRec& entry = type.map[i];
        if (entry.active && entry.mods.mask == relevant)
            return entry.level;
    }
    return 0;
}

} // namespace

XkbKeyboardMap::XkbKeyboardMap(Display* display) {
    m_xkb = XkbGetMap(display, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
    if (!m_xkb)
        return;
    XkbStateRec state{};
    if (XkbGetState(display, XkbUseCoreKbd, &state) == Success) {
        m_activeGroup = state.group;
        m_capsLockOn = state.locked_mods & LockMask;
    }
    indexActiveGroup(state.locked_mods & ~LockMask);
}

XkbKeyboardMap::~XkbKeyboardMap() {
    if (m_xkb)
        XkbFreeKeyboard(m_xkb, 0, True);
}

void XkbKeyboardMap::indexActiveGroup(unsigned int lockedModifiers) {
    // Unshifted strokes win over shifted ones; lower key codes over higher ones.
    for (const unsigned int pressed : {0u, unsigned(ShiftMask)}) {
        for (int code = m_xkb->min_key_code; code <= m_xkb->max_key_code; ++code) {
            const int group = effectiveGroup(m_xkb, code, m_activeGroup);
            if (group < 0)
                continue;
            const XkbKeyTypeRec* type = XkbKeyKeyType(m_xkb, code, group);
            if (!type)
                continue;
            const int level = levelFor(*type, pressed | lockedModifiers);
            if (level >= XkbKeyGroupWidth(m_xkb, code, group))
                continue;
            const KeySym keysym = XkbKeySymEntry(m_xkb, code, level, group);
            if (keysym != NoSymbol && !m_strokes.contains(keysym))
                m_strokes.insert(keysym, KeyStroke{quint8(code), pressed == ShiftMask});
        }
    }
}

std::optional<KeyStroke> XkbKeyboardMap::find(unsigned long keysym) const {
    const auto found = m_strokes.constFind(keysym);
    if (found == m_strokes.constEnd())
        return std::nullopt;
    return *found;
}

std::optional<quint8> XkbKeyboardMap::keyCarrying(unsigned long keysym) const {
    if (!m_xkb)
        return std::nullopt;
    for (int code = m_xkb->min_key_code; code <= m_xkb->max_key_code; ++code) {
        for (int group = 0; group < XkbKeyNumGroups(m_xkb, code); ++group) {
            if (XkbKeyGroupWidth(m_xkb, code, group) > 0 &&
                XkbKeySymEntry(m_xkb, code, 0, group) == keysym)
                return quint8(code);
        }
    }
    return std::nullopt;
}

QList<quint8> XkbKeyboardMap::spareKeyCodes() const {
    QList<quint8> spare;
    if (!m_xkb)
        return spare;
    for (int code = m_xkb->max_key_code; code >= m_xkb->min_key_code; --code) {
        bool empty = true;
        for (int i = 0; i < XkbKeyNumSyms(m_xkb, code) && empty; ++i)
            empty = XkbKeySymsPtr(m_xkb, code)[i] == NoSymbol;
        if (empty)
            spare.append(quint8(code));
    }
    return spare;
}

unsigned long XkbKeyboardMap::firstKeysym(quint8 keyCode) const {
    if (!m_xkb || keyCode < m_xkb->min_key_code || keyCode > m_xkb->max_key_code ||
        XkbKeyNumSyms(m_xkb, keyCode) == 0)
        return NoSymbol;
    return XkbKeySymEntry(m_xkb, keyCode, 0, 0);
}

} // namespace tavrel
