#include "shortcuts/key_code.h"

#include <QHash>

namespace tavrel::KeyCode {

namespace {

const QHash<quint16, QString>& keyNames() {
    static const QHash<quint16, QString> names{
        {0, QStringLiteral("A")},         {1, QStringLiteral("S")},
        {2, QStringLiteral("D")},         {3, QStringLiteral("F")},
        {4, QStringLiteral("H")},         {5, QStringLiteral("G")},
        {6, QStringLiteral("Z")},         {7, QStringLiteral("X")},
        {8, QStringLiteral("C")},         {9, QStringLiteral("V")},
        {11, QStringLiteral("B")},        {12, QStringLiteral("Q")},
        {13, QStringLiteral("W")},        {14, QStringLiteral("E")},
        {15, QStringLiteral("R")},        {16, QStringLiteral("Y")},
        {17, QStringLiteral("T")},        {18, QStringLiteral("1")},
        {19, QStringLiteral("2")},        {20, QStringLiteral("3")},
        {21, QStringLiteral("4")},        {22, QStringLiteral("6")},
        {23, QStringLiteral("5")},        {25, QStringLiteral("9")},
        {26, QStringLiteral("7")},        {28, QStringLiteral("8")},
        {29, QStringLiteral("0")},        {31, QStringLiteral("O")},
        {32, QStringLiteral("U")},        {34, QStringLiteral("I")},
        {35, QStringLiteral("P")},        {36, QStringLiteral("Return")},
        {37, QStringLiteral("L")},        {38, QStringLiteral("J")},
        {40, QStringLiteral("K")},        {44, QStringLiteral("/")},
        {45, QStringLiteral("N")},        {46, QStringLiteral("M")},
        {48, QStringLiteral("Tab")},      {49, QStringLiteral("Space")},
        {51, QStringLiteral("Delete")},   {53, QStringLiteral("Esc")},
        {96, QStringLiteral("F5")},       {97, QStringLiteral("F6")},
        {98, QStringLiteral("F7")},       {99, QStringLiteral("F3")},
        {100, QStringLiteral("F8")},      {101, QStringLiteral("F9")},
        {103, QStringLiteral("F11")},     {109, QStringLiteral("F10")},
        {111, QStringLiteral("F12")},     {115, QStringLiteral("Home")},
        {116, QStringLiteral("Page Up")}, {117, QStringLiteral("Forward Delete")},
        {118, QStringLiteral("F4")},      {119, QStringLiteral("End")},
        {120, QStringLiteral("F2")},      {121, QStringLiteral("Page Down")},
        {122, QStringLiteral("F1")},      {123, QStringLiteral("Left")},
        {124, QStringLiteral("Right")},   {125, QStringLiteral("Down")},
        {126, QStringLiteral("Up")},
    };
    return names;
}

const QHash<QChar, quint16>& characterKeys() {
    static const QHash<QChar, quint16> keys{
        {u'a', 0},  {u'b', 11}, {u'c', 8},  {u'd', 2},  {u'e', 14}, {u'f', 3},  {u'g', 5},
        {u'h', 4},  {u'i', 34}, {u'j', 38}, {u'k', 40}, {u'l', 37}, {u'm', 46}, {u'n', 45},
        {u'o', 31}, {u'p', 35}, {u'q', 12}, {u'r', 15}, {u's', 1},  {u't', 17}, {u'u', 32},
        {u'v', 9},  {u'w', 13}, {u'x', 7},  {u'y', 16}, {u'z', 6},  {u'0', 29}, {u'1', 18},
        {u'2', 19}, {u'3', 20}, {u'4', 21}, {u'5', 23}, {u'6', 22}, {u'7', 26}, {u'8', 28},
        {u'9', 25}, {u' ', 49},
    };
    return keys;
}

} // namespace

QString keyName(quint16 keyCode) {
    const auto it = keyNames().constFind(keyCode);
    return it != keyNames().constEnd() ? *it : QStringLiteral("Key %1").arg(keyCode);
}

std::optional<quint16> keyCodeForCharacter(const QString& character) {
    const QString lower = character.toLower();
    if (lower.size() != 1)
        return std::nullopt;
    const auto it = characterKeys().constFind(lower.front());
    if (it == characterKeys().constEnd())
        return std::nullopt;
    return *it;
}

} // namespace tavrel::KeyCode
