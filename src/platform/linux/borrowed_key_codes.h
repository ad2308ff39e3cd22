#pragma once

#include <QHash>
#include <QList>
#include <optional>

namespace tavrel {

// Spare key codes lent to characters the keyboard map lacks, while text is typed. A keymap has
// only a handful of spare codes, so a long text recycles them, least recently used first. An
// application reads a changed map late, so a code is given to another character only once the
// target has consumed every key typed on it: after a settle, which the typist makes when asked.
class BorrowedKeyCodes {
public:
    struct Loan {
        quint8 keyCode = 0;
        // The map must change before the key is sent.
        bool isNew = false;
        // The code carried another character that was typed since the last settle: settle,
        // then ask again.
        bool needsSettle = false;
    };

    // The code lent to the keysym: its earlier one, else the first of the free codes that is
    // not lent yet, else the least recently used lent code; nothing when no code was ever free.
    std::optional<Loan> lend(quint32 keysym, const QList<quint8>& freeCodes);
    // Every key typed so far has reached the target.
    void settled();
    bool isEmpty() const { return m_codes.isEmpty(); }
    bool isLent(quint8 keyCode) const;
    // Every lent code, in the order first lent; nothing is lent afterwards.
    QList<quint8> giveBackAll();

private:
    struct Code {
        quint8 keyCode = 0;
        quint32 keysym = 0;
        quint64 lastUse = 0;
        bool usedSinceSettle = false;
    };

    Loan use(Code& code, bool isNew);
    Code* leastRecentlyUsed();

    QList<Code> m_codes;
    quint64 m_clock = 0;
};

} // namespace tavrel
