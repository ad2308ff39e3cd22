#pragma once

#include "platform/login_items.h"

#include <QString>

namespace tavrel {

// The login item as an XDG autostart entry (~/.config/autostart/tavrel.desktop).
class XdgAutostartLoginItems final : public LoginItems {
public:
    XdgAutostartLoginItems(QString entryPath, QString executablePath);

    LoginItemStatus status() const override;
    void registerItem() override;
    void unregisterItem() override;
    // Opens the autostart folder in the desktop's file browser.
    bool openSettings() override;

    static QString defaultEntryPath();
    // The Exec value for program, quoted by the desktop entry rules; empty when program cannot
    // be written into an entry at all (control characters).
    static QString execValue(const QString& program);

private:
    QString m_entryPath;
    QString m_executablePath;
};

} // namespace tavrel
