#include "settings/tabs.h"

namespace tavrel {

QString title(Tabs tab) {
    switch (tab) {
    case Tabs::home:
        return QStringLiteral("General");
    case Tabs::model:
        return QStringLiteral("Model");
    case Tabs::textInsertion:
        return QStringLiteral("Text Insertion");
    case Tabs::dictionary:
        return QStringLiteral("Dictionary");
    case Tabs::snippets:
        return QStringLiteral("Snippets");
    case Tabs::sounds:
        return QStringLiteral("Sounds");
    case Tabs::account:
        return QStringLiteral("Account");
    }
    return {};
}

QString symbolName(Tabs tab, bool isSelected) {
    const QString fill = isSelected ? QStringLiteral(".fill") : QString();
    switch (tab) {
    case Tabs::home:
        return QStringLiteral("gearshape") + fill;
    case Tabs::model:
        return QStringLiteral("waveform");
    case Tabs::textInsertion:
        return QStringLiteral("text.cursor");
    case Tabs::dictionary:
        return QStringLiteral("book") + fill;
    case Tabs::snippets:
        return QStringLiteral("text.bubble") + fill;
    case Tabs::sounds:
        return QStringLiteral("speaker.wave.2") + fill;
    case Tabs::account:
        return QStringLiteral("person.crop.circle") + fill;
    }
    return {};
}

QColor tint(Tabs tab) {
    switch (tab) {
    case Tabs::home:
        return QColor::fromRgbF(0.55f, 0.55f, 0.58f);
    case Tabs::model:
        return QColor::fromRgbF(1.0f, 0.58f, 0.2f);
    case Tabs::textInsertion:
        return QColor::fromRgbF(0.2f, 0.7f, 0.62f);
    case Tabs::dictionary:
    case Tabs::snippets:
        return QColor::fromRgbF(0.44f, 0.32f, 0.9f);
    case Tabs::sounds:
        return QColor::fromRgbF(0.96f, 0.36f, 0.42f);
    case Tabs::account:
        return QColor::fromRgbF(0.24f, 0.58f, 1.0f);
    }
    return {};
}

QString caseName(Tabs tab) {
    switch (tab) {
    case Tabs::home:
        return QStringLiteral("home");
    case Tabs::model:
        return QStringLiteral("model");
    case Tabs::textInsertion:
        return QStringLiteral("textInsertion");
    case Tabs::dictionary:
        return QStringLiteral("dictionary");
    case Tabs::snippets:
        return QStringLiteral("snippets");
    case Tabs::sounds:
        return QStringLiteral("sounds");
    case Tabs::account:
        return QStringLiteral("account");
    }
    return {};
}

} // namespace tavrel
