#include "feedback/bundled_resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void initTavrelResources() {
    Q_INIT_RESOURCE(tavrel);
}

namespace tavrel {

void ensureBundledResources() {
    static const bool done = [] {
        initTavrelResources();
        return true;
    }();
    Q_UNUSED(done);
}

QString bundledSoundsFolder() {
    ensureBundledResources();
    return QStringLiteral(":/sounds");
}

QIcon menuBarIcon() {
    ensureBundledResources();
    return QIcon(QStringLiteral(":/icons/MenuBarIcon.svg"));
}

} // namespace tavrel
