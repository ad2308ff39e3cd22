#include "insertion/paste_place.h"

#include <QStringList>

namespace tavrel {

QString PastePlace::historyKey() const {
    QStringList parts{bundleIdentifier.value_or(appName)};
    if (website)
        parts.append(*website);
    return parts.join(QLatin1Char('|'));
}

QString PastePlace::label() const {
    if (website)
        return QStringLiteral("%1 (%2)").arg(*website, appName);
    return appName;
}

} // namespace tavrel
