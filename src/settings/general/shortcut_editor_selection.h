#pragma once

#include "settings/general/shortcut_capture_count.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

namespace tavrel {

// The editor id (a shortcut's settings key) of the row that records now, shared by the rows of
// one screen so that only one records at a time. Main thread only.
class ShortcutEditorSelection : public QObject {
    Q_OBJECT

public:
    explicit ShortcutEditorSelection(std::shared_ptr<ShortcutCaptureCount> captures,
                                     QObject* parent = nullptr)
        : QObject(parent), m_captures(std::move(captures)) {}

    const std::optional<QString>& activeEditorID() const { return m_activeEditorID; }

    void setActiveEditorID(const std::optional<QString>& id) {
        if (id == m_activeEditorID)
            return;
        m_activeEditorID = id;
        // The rows react one by one: the old one may stop before the new one starts.
        const bool retained = m_captures->retainIfCapturing();
        Q_EMIT activeEditorIDChanged();
        if (retained)
            m_captures->end();
    }

Q_SIGNALS:
    void activeEditorIDChanged();

private:
    std::shared_ptr<ShortcutCaptureCount> m_captures;
    std::optional<QString> m_activeEditorID;
};

} // namespace tavrel
