#pragma once

#include "inspector/cursor_context_probe.h"
#include "inspector/cursor_context_snapshot.h"
#include "platform/accessibility_permission_service.h"
#include "platform/file_browser.h"
#include "platform/pasteboard.h"

#include <QObject>
#include <QString>
#include <optional>

class QTimer;

namespace tavrel {

// Behind the paste context inspector window: while the window is shown it follows the focused
// text field of other applications twice a second and captures a snapshot whenever the field
// or its cursor changes; it keeps the user's fixture fields, previews what pasting the sample
// text would give, and copies the report or saves the snapshot. Main thread only.
class PasteContextInspectorModel final : public QObject {
    Q_OBJECT

public:
    PasteContextInspectorModel(AccessibilityPermissionService accessibilityPermissionService,
                               AccessibilityDesktop& desktop, RunningApplications& applications,
                               Pasteboard& pasteboard, FileBrowser& fileBrowser,
                               QString snapshotsFolder = snapshotsDirectory(),
                               qint64 ownProcessId = currentProcessId(), QObject* parent = nullptr);

    static QString snapshotsDirectory();
    static QString snapshotFileName(const CursorContextSnapshot& snapshot);
    static QString report(const CursorContextSnapshot& snapshot);
    static qint64 currentProcessId();

    bool isLive() const { return m_isLive; }
    void setLive(bool live);
    const QString& sampleText() const { return m_sampleText; }
    void setSampleText(const QString& text);
    const QString& expectedResult() const { return m_expectedResult; }
    void setExpectedResult(const QString& text);
    const QString& note() const { return m_note; }
    void setNote(const QString& text);
    const std::optional<CursorContextSnapshot>& snapshot() const { return m_snapshot; }
    bool isAccessibilityTrusted() const { return m_isAccessibilityTrusted; }
    const std::optional<QString>& statusMessage() const { return m_statusMessage; }
    CursorContextProbe& probe() { return m_probe; }
    // The trust prompt the window's "Grant access" asks for.
    const AccessibilityPermissionService& accessibilityPermissionService() const {
        return m_accessibilityPermissionService;
    }
    bool isUpdatingLive() const { return m_timer != nullptr; }

    // From the window's appearance to its disappearance: a tick now and every 0.5 s.
    void startLiveUpdates();
    void stopLiveUpdates();
    void tick();
    // Captures when the focused field of another application changed, or always when forced.
    void capture(bool force);
    // Captures at once; when Tavrel's own window has the focus, the last field focused in
    // another application.
    void captureNow();

    // What pasting the sample would give with the rule and method a real paste would use.
    std::optional<QString> productionResult() const;
    // What pasting the sample would give with the method's reading alone.
    std::optional<QString> result(CursorContextMethod method) const;
    // The methods that read this element see different contexts before the cursor.
    bool strategiesDisagree() const;
    // The snapshot with the sample text, and the expected result and note when typed.
    std::optional<CursorContextSnapshot> exportedSnapshot() const;

    void copyReport();
    void saveSnapshot();
    void revealSnapshotsFolder();

Q_SIGNALS:
    void isLiveChanged();
    void sampleTextChanged();
    void expectedResultChanged();
    void noteChanged();
    void snapshotChanged();
    void accessibilityTrustedChanged();
    void statusMessageChanged();

private:
    void setStatusMessage(const std::optional<QString>& message);
    // The focused element when another application owns it, noted whether or not Live is on:
    // "Capture now" takes the focus into the inspector and then captures the element noted last.
    std::optional<AccessibilityElement> focusedForeignElement();

    AccessibilityPermissionService m_accessibilityPermissionService;
    Pasteboard& m_pasteboard;
    FileBrowser& m_fileBrowser;
    CursorContextProbe m_probe;
    QString m_snapshotsFolder;
    qint64 m_ownProcessId;

    bool m_isLive = true;
    QString m_sampleText = QStringLiteral("Hello world");
    QString m_expectedResult;
    QString m_note;
    std::optional<CursorContextSnapshot> m_snapshot;
    bool m_isAccessibilityTrusted = false;
    std::optional<QString> m_statusMessage;

    QTimer* m_timer = nullptr;
    std::optional<CursorContextProbe::Fingerprint> m_lastFingerprint;
    std::optional<size_t> m_snapshotElementHash;
    std::optional<AccessibilityElement> m_lastForeignElement;
};

} // namespace tavrel
