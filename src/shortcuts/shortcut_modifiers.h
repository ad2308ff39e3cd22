#pragma once

#include <QtGlobal>

namespace tavrel {

// The modifier keys of a shortcut, kept as the stored 8-bit raw value. Bits other than the
// four named ones are preserved but mean nothing.
class ShortcutModifiers {
public:
    static const ShortcutModifiers command;
    static const ShortcutModifiers option;
    static const ShortcutModifiers control;
    static const ShortcutModifiers shift;

    constexpr ShortcutModifiers() = default;
    constexpr explicit ShortcutModifiers(quint8 rawValue) : m_rawValue(rawValue) {}

    constexpr quint8 rawValue() const { return m_rawValue; }
    constexpr bool isEmpty() const { return m_rawValue == 0; }
    constexpr bool contains(ShortcutModifiers other) const {
        return (m_rawValue & other.m_rawValue) == other.m_rawValue;
    }

    constexpr ShortcutModifiers operator|(ShortcutModifiers other) const {
        return ShortcutModifiers(quint8(m_rawValue | other.m_rawValue));
    }
    constexpr bool operator==(const ShortcutModifiers&) const = default;

private:
    quint8 m_rawValue = 0;
};

inline constexpr ShortcutModifiers ShortcutModifiers::command{1};
inline constexpr ShortcutModifiers ShortcutModifiers::option{2};
inline constexpr ShortcutModifiers ShortcutModifiers::control{4};
inline constexpr ShortcutModifiers ShortcutModifiers::shift{8};

} // namespace tavrel
