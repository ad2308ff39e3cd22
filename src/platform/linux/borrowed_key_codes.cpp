#include "platform/linux/borrowed_key_codes.h"

#include <algorithm>

namespace tavrel {

std::optional<BorrowedKeyCodes::Loan> BorrowedKeyCodes::lend(quint32 keysym,
                                                             const QList<quint8>& freeCodes) {
    for (Code& code : m_codes) {
        if (code.keysym == keysym)
            return use(code, false);
    }
    for (const quint8 keyCode : freeCodes) {
        const bool lent =
            std::any_of(m_codes.cbegin(), m_codes.cend(),
                        [keyCode](const Code& code) { return code.keyCode == keyCode; });
        if (lent)
            continue;
        m_codes.append(Code{keyCode, keysym, 0, false});
        return use(m_codes.last(), true);
    }
    Code* oldest = leastRecentlyUsed();
    if (!oldest)
        return std::nullopt;
    if (oldest->usedSinceSettle)
        return Loan{oldest->keyCode, false, true};
    oldest->keysym = keysym;
    return use(*oldest, true);
}

BorrowedKeyCodes::Loan BorrowedKeyCodes::use(Code& code, bool isNew) {
    code.lastUse = ++m_clock;
    code.usedSinceSettle = true;
    return Loan{code.keyCode, isNew, false};
}

BorrowedKeyCodes::Code* BorrowedKeyCodes::leastRecentlyUsed() {
    const auto oldest =
        std::min_element(m_codes.begin(), m_codes.end(),
                         [](const Code& a, const Code& b) { return a.lastUse < b.lastUse; });
    return oldest == m_codes.end() ? nullptr : &*oldest;
}

bool BorrowedKeyCodes::isLent(quint8 keyCode) const {
    return std::any_of(m_codes.cbegin(), m_codes.cend(),
                       [keyCode](const Code& code) { return code.keyCode == keyCode; });
}

void BorrowedKeyCodes::settled() {
    for (Code& code : m_codes)
        code.usedSinceSettle = false;
}

QList<quint8> BorrowedKeyCodes::giveBackAll() {
    QList<quint8> codes;
    for (const Code& code : std::exchange(m_codes, {}))
        codes.append(code.keyCode);
    return codes;
}

} // namespace tavrel
