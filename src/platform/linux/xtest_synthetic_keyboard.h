#pragma once

#include "core/thread_sleeper.h"
#include "platform/linux/borrowed_key_codes.h"
#include "platform/synthetic_keyboard.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>

struct _XDisplay;

namespace tavrel {

class XkbKeyboardMap;
struct KeyStroke;

// Synthetic keys through the XTEST extension on a connection of our own. Characters are typed
// on the key that gives them in the active group, with Caps Lock switched off for the while;
// characters the keyboard map lacks are typed by lending them key codes that carry nothing.
// An application reads the changed map only when it gets to the notification, which a busy one
// (a browser) does well after our keys were sent: a lent code carries another character only
// after a settle, and the lent codes are emptied again once typing has been quiet for a while,
// and at the latest when the keyboard goes away.
class XTestSyntheticKeyboard final : public SyntheticKeyboard {
public:
    // How long held modifiers (before they are released for our keys) and the keys of Tavrel's
    // own shortcuts are waited for.
    static constexpr std::chrono::milliseconds heldKeyWait{1000};
    // How long the lent key codes keep their characters after the last typed text.
    static constexpr std::chrono::milliseconds borrowedKeyHoldTime{2000};
    // How long the target gets to consume the keys typed on lent codes before one of them
    // carries another character: until it answers a ping sent after them, else a fixed while.
    static constexpr std::chrono::milliseconds pingAnswerWait{1000};
    static constexpr std::chrono::milliseconds borrowedKeySettleTime{150};

    // Stored key codes of Tavrel's own shortcuts, whose grabs take every key while one is down.
    using ShortcutKeys = std::function<QList<quint16>()>;

    // An empty display name means $DISPLAY.
    explicit XTestSyntheticKeyboard(QByteArray displayName = {},
                                    ThreadSleeper sleeper = systemThreadSleeper(),
                                    ShortcutKeys shortcutKeys = {});
    ~XTestSyntheticKeyboard() override;
    XTestSyntheticKeyboard(const XTestSyntheticKeyboard&) = delete;
    XTestSyntheticKeyboard& operator=(const XTestSyntheticKeyboard&) = delete;

    bool isAvailable() override;
    bool waitForShortcutRelease() override;
    KeySendResult postPasteChord(PasteChord chord) override;
    bool canType(const QString& text) override;
    KeySendResult postText(const QString& text) override;
    KeySendResult postLineBreak() override;

private:
    bool ensureConnected();
    QList<quint8> shortcutKeyCodes() const;
    QList<quint8> modifierKeyCodes();
    QList<quint8> heldKeysAmong(const QList<quint8>& keyCodes);
    QList<quint8> stillHeldAfterWait(const QList<quint8>& keyCodes);
    bool readyToSend();
    void sendKey(quint8 keyCode, bool down);
    bool canTypeWith(const XkbKeyboardMap& map, const QString& text) const;
    std::optional<KeyStroke> strokeFor(unsigned long keysym, const XkbKeyboardMap& map);
    std::optional<KeyStroke> ownKeyFor(unsigned long keysym, const XkbKeyboardMap& map) const;
    std::optional<KeyStroke> borrowKeyFor(unsigned long keysym, const XkbKeyboardMap& map,
                                          bool maySettle);
    qsizetype lendKeysAhead(const QList<uint>& codePoints, qsizetype from,
                            const XkbKeyboardMap& map);
    void settle();
    bool pingFocusedApplication();
    unsigned long pingableFocusWindow();
    void giveBackBorrowedKeys();

    QByteArray m_displayName;
    ThreadSleeper m_sleeper;
    ShortcutKeys m_shortcutKeys;
    _XDisplay* m_display = nullptr;
    bool m_connectFailed = false;
    BorrowedKeyCodes m_borrowed;
    // Lent codes mapped during the current text, with their keysym; the map read at its start
    // does not show them.
    QHash<quint8, unsigned long> m_mappedNow;
    QList<quint8> m_spareNow;
    bool m_mapChangedSincePing = false;
    unsigned long m_protocolsAtom = 0;
    unsigned long m_pingAtom = 0;
    long m_pingStamp = 0;
    QTimer m_giveBackTimer;
};

} // namespace tavrel
