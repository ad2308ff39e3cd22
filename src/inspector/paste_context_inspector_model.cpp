#include "inspector/paste_context_inspector_model.h"

#include "core/errors.h"
#include "core/log.h"
#include "inspector/inspector_report.h"
#include "inspector/paste_preview.h"
#include "inspector/snapshot_file.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

namespace tavrel {

namespace {

const Logger log("PasteContextInspector");

constexpr std::chrono::milliseconds pollInterval(500);

std::optional<QString> unlessEmpty(const QString& text) {
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

PasteContextInspectorModel::PasteContextInspectorModel(
    AccessibilityPermissionService accessibilityPermissionService, AccessibilityDesktop& desktop,
    RunningApplications& applications, Pasteboard& pasteboard, FileBrowser& fileBrowser,
    QString snapshotsFolder, qint64 ownProcessId, QObject* parent)
    : QObject(parent), m_accessibilityPermissionService(accessibilityPermissionService),
      m_pasteboard(pasteboard), m_fileBrowser(fileBrowser), m_probe(desktop, applications),
      m_snapshotsFolder(std::move(snapshotsFolder)), m_ownProcessId(ownProcessId) {}

QString PasteContextInspectorModel::snapshotsDirectory() {
    return tavrel::snapshotsDirectory();
}

QString PasteContextInspectorModel::snapshotFileName(const CursorContextSnapshot& snapshot) {
    return tavrel::snapshotFileName(snapshot);
}

QString PasteContextInspectorModel::report(const CursorContextSnapshot& snapshot) {
    return inspectorReport(snapshot);
}

qint64 PasteContextInspectorModel::currentProcessId() {
    return QCoreApplication::applicationPid();
}

void PasteContextInspectorModel::setLive(bool live) {
    if (live == m_isLive)
        return;
    m_isLive = live;
    Q_EMIT isLiveChanged();
}

void PasteContextInspectorModel::setSampleText(const QString& text) {
    if (text == m_sampleText)
        return;
    m_sampleText = text;
    Q_EMIT sampleTextChanged();
}

void PasteContextInspectorModel::setExpectedResult(const QString& text) {
    if (text == m_expectedResult)
        return;
    m_expectedResult = text;
    Q_EMIT expectedResultChanged();
}

void PasteContextInspectorModel::setNote(const QString& text) {
    if (text == m_note)
        return;
    m_note = text;
    Q_EMIT noteChanged();
}

void PasteContextInspectorModel::setStatusMessage(const std::optional<QString>& message) {
    if (message == m_statusMessage)
        return;
    m_statusMessage = message;
    Q_EMIT statusMessageChanged();
}

void PasteContextInspectorModel::startLiveUpdates() {
    if (m_timer)
        return;
    // A child of the model: it dies with it, so a tick never reaches a model that is gone.
    m_timer = new QTimer(this);
    m_timer->setInterval(pollInterval);
    connect(m_timer, &QTimer::timeout, this, &PasteContextInspectorModel::tick);
    m_timer->start();
    tick();
}

void PasteContextInspectorModel::stopLiveUpdates() {
    delete m_timer;
    m_timer = nullptr;
}

void PasteContextInspectorModel::tick() {
    const bool trusted = m_accessibilityPermissionService.isTrusted();
    if (trusted != m_isAccessibilityTrusted) {
        m_isAccessibilityTrusted = trusted;
        Q_EMIT accessibilityTrustedChanged();
    }
    if (m_isLive)
        capture(false);
    else if (m_isAccessibilityTrusted)
        focusedForeignElement();
}

void PasteContextInspectorModel::capture(bool force) {
    if (!m_isAccessibilityTrusted)
        return;
    std::optional<AccessibilityElement> element = focusedForeignElement();
    // "Capture now" takes the focus into the inspector: capture the field the user left.
    if (!element && force)
        element = m_lastForeignElement;
    if (!element)
        return;
    const CursorContextProbe::Fingerprint fingerprint = m_probe.fingerprint(*element);
    if (!force && m_lastFingerprint == fingerprint)
        return;
    // Noted before capturing, so a capture that gives nothing is not retried at every tick.
    m_lastFingerprint = fingerprint;
    std::optional<CursorContextSnapshot> captured = m_probe.capture(*element);
    if (!captured)
        return;
    if (m_snapshotElementHash != fingerprint.elementHash) {
        setExpectedResult(QString());
        setNote(QString());
    }
    m_snapshotElementHash = fingerprint.elementHash;
    m_snapshot = std::move(captured);
    Q_EMIT snapshotChanged();
    setStatusMessage(m_snapshot->isCutShort
                         ? std::optional<QString>(QStringLiteral(
                               "Capture cut short: the application did not answer in time."))
                         : std::nullopt);
}

std::optional<AccessibilityElement> PasteContextInspectorModel::focusedForeignElement() {
    std::optional<AccessibilityElement> element = m_probe.focusedElement();
    // The inspector's own fields are never captured, so typing in them keeps the snapshot.
    // Their process is checked before any other read: those would ask this very thread.
    if (!element || element->processId() == m_ownProcessId)
        return std::nullopt;
    m_lastForeignElement = element;
    return element;
}

void PasteContextInspectorModel::captureNow() {
    m_lastFingerprint.reset();
    capture(true);
}

std::optional<QString> PasteContextInspectorModel::productionResult() const {
    if (!m_snapshot)
        return std::nullopt;
    return productionPasteResult(*m_snapshot, m_sampleText);
}

std::optional<QString> PasteContextInspectorModel::result(CursorContextMethod method) const {
    if (!m_snapshot)
        return std::nullopt;
    return methodPasteResult(*m_snapshot, method, m_sampleText);
}

bool PasteContextInspectorModel::strategiesDisagree() const {
    return m_snapshot && tavrel::strategiesDisagree(*m_snapshot);
}

std::optional<CursorContextSnapshot> PasteContextInspectorModel::exportedSnapshot() const {
    if (!m_snapshot)
        return std::nullopt;
    CursorContextSnapshot exported = *m_snapshot;
    exported.sampleText = m_sampleText;
    exported.expectedResult = unlessEmpty(m_expectedResult);
    exported.note = unlessEmpty(m_note);
    return exported;
}

void PasteContextInspectorModel::copyReport() {
    const std::optional<CursorContextSnapshot> exported = exportedSnapshot();
    if (!exported)
        return;
    m_pasteboard.clearContents();
    m_pasteboard.setString(report(*exported));
    setStatusMessage(QStringLiteral("Report copied to the clipboard."));
}

void PasteContextInspectorModel::saveSnapshot() {
    const std::optional<CursorContextSnapshot> exported = exportedSnapshot();
    if (!exported)
        return;
    try {
        const QString path = writeSnapshotFile(m_snapshotsFolder, *exported);
        setStatusMessage(QStringLiteral("Saved ") + QFileInfo(path).fileName());
        log.info(QStringLiteral("Saved snapshot to %1").arg(path));
    } catch (const Error& error) {
        setStatusMessage(QStringLiteral("Save failed: ") + error.localizedDescription());
        log.error(QStringLiteral("Failed to save snapshot: %1").arg(error.localizedDescription()));
    }
}

void PasteContextInspectorModel::revealSnapshotsFolder() {
    ensureSnapshotsFolder(m_snapshotsFolder);
    m_fileBrowser.revealFolder(m_snapshotsFolder);
}

} // namespace tavrel
