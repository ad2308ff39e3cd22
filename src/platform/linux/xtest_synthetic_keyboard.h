#pragma once

#include "platform/synthetic_keyboard.h"
#include "platform/thread_sleeper.h"

#include <QByteArray>
#include <QList>
#include <chrono>

struct _XDisplay;

namespace tavrel {

// Synthetic keys through the XTEST extension on a connection of our own. Characters the
// keyboard map lacks are typed by mapping them for a moment onto key codes that carry nothing;
// the map is put back before the call returns.
class XTestSyntheticKeyboard final : public SyntheticKeyboard {
public:
    // How long held modifiers are waited for before they are released for the user.
    static constexpr std::chrono::milliseconds modifierReleaseWait{1000};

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

    QByteArray m_displayName;
    ThreadSleeper m_sleeper;
    _XDisplay* m_display = nullptr;
    bool m_connectFailed = false;
};

} // namespace tavrel
