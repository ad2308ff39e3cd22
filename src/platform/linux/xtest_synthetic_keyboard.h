#pragma once

#include "core/thread_sleeper.h"
#include "platform/linux/borrowed_key_codes.h"
#include "platform/synthetic_keyboard.h"

#include <QByteArray>
#include <QList>
#include <QTimer>
#include <chrono>

struct _XDisplay;

namespace tavrel {

// Synthetic keys through the XTEST extension on a connection of our own. Characters the
// keyboard map lacks are typed by lending them key codes that carry nothing. An application
// reads the changed map only when it gets to the notification, which a busy one (a browser)
// does well after our keys were sent: the lent codes are emptied again only once typing has
// been quiet for a while, and at the latest when the keyboard goes away.
class XTestSyntheticKeyboard final : public SyntheticKeyboard {
public:
    // How long held modifiers are waited for before they are released for the user.
    static constexpr std::chrono::milliseconds modifierReleaseWait{1000};
    // How long the lent key codes keep their characters after the last typed text.
    static constexpr std::chrono::milliseconds borrowedKeyHoldTime{2000};

    // An empty display name means $DISPLAY.
    explicit XTestSyntheticKeyboard(QByteArray displayName = {},
                                    ThreadSleeper sleeper = systemThreadSleeper());
    ~XTestSyntheticKeyboard() override;
    XTestSyntheticKeyboard(const XTestSyntheticKeyboard&) = delete;
    XTestSyntheticKeyboard& operator=(const XTestSyntheticKeyboard&) = delete;

    bool isAvailable() override;
    bool postPasteChord() override;
    bool postText(const QString& text) override;
    bool postLineBreak() override;

private:
    bool ensureConnected();
    QList<quint8> heldModifierKeys();
    void waitForModifierRelease();
    void sendKey(quint8 keyCode, bool down);
    void giveBackBorrowedKeys();

    QByteArray m_displayName;
    ThreadSleeper m_sleeper;
    _XDisplay* m_display = nullptr;
    bool m_connectFailed = false;
    BorrowedKeyCodes m_borrowed;
    int m_keysymsPerKeyCode = 0;
    QTimer m_giveBackTimer;
};

} // namespace tavrel
