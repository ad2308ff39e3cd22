#include "insertion/paste_at_cursor_service.h"

#include "core/log.h"
#include "core/step_span.h"
#include "insertion/context_paste_history.h"
#include "insertion/cursor_context_reader.h"
#include "insertion/paste_text_transformer.h"
#include "insertion/text_insertion.h"
#include "insertion/text_insertion_method.h"
#include "platform/frontmost_process.h"
#include "platform/pasteboard.h"
#include "platform/running_applications.h"

#include <QCoreApplication>

namespace tavrel {

namespace {

const Logger log("PasteAtCursorService");

using Cause = PasteOutcome::Cause;
using Inserted = PasteOutcome::Inserted;

// Tavrel's own identity on the desktop (its data folder, keychain service and log subsystem).
const QString applicationIdentifier = QStringLiteral("fr.tavrel.vivazid");
// Work that can wait runs once the target has fetched the pasted text, or after this when no
// target fetches it (typed text, a failed paste).
constexpr std::chrono::milliseconds afterInsertionLimit(300);

QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

std::optional<FrontmostApplication> frontmostApplication() {
    const std::optional<qint64> processId = FrontmostProcess::system().processId();
    if (!processId)
        return std::nullopt;
    const auto application = RunningApplications::system().application(*processId);
    if (!application)
        return std::nullopt;
    return FrontmostApplication{application->localizedName, *processId};
}

} // namespace

std::unique_ptr<PasteAtCursorService> PasteAtCursorService::standard() {
    SettingsStore& defaults = SettingsStore::standard();
    // Once the target has fetched the pasted text, or after a while when none does.
    const auto afterInsertion = [](std::function<void()> work) {
        Pasteboard::general().afterNextTextRead(afterInsertionLimit, std::move(work));
    };
    return std::make_unique<PasteAtCursorService>(
        AccessibilityPermissionService(AccessibilityTrust::system()),
        std::make_unique<CursorContextReader>(defaults, AccessibilityDesktop::system(),
                                              RunningApplications::system()),
        std::make_unique<ContextPasteHistory>(ContextPasteHistory::standard()), defaults,
        TextInsertion::system(), &frontmostApplication, afterInsertion);
}

PasteAtCursorService::PasteAtCursorService(
    AccessibilityPermissionService accessibilityPermissionService,
    std::unique_ptr<CursorContextReading> cursorContextReader,
    std::unique_ptr<ContextPasteRecording> contextPasteHistory, SettingsStore& userDefaults,
    TextInserting& insertion, FrontmostApplicationLookup frontmostApplication,
    AfterInsertion afterInsertion)
    : m_accessibilityPermissionService(accessibilityPermissionService),
      m_cursorContextReader(std::move(cursorContextReader)),
      m_contextPasteHistory(std::move(contextPasteHistory)), m_userDefaults(userDefaults),
      m_insertion(insertion), m_frontmostApplication(std::move(frontmostApplication)),
      m_afterInsertion(std::move(afterInsertion)) {}

PasteOutcome PasteAtCursorService::paste(const QString& text) {
    log.info(QStringLiteral("[PasteAtCursorService] NON paste() called. text='%1'")
                 .arg(privateText(text)));
    StepSpan trustCheck(log, QStringLiteral("accessibility trust check"));
    const bool trusted = m_accessibilityPermissionService.isTrusted();
    trustCheck.end();
    log.info(
        QStringLiteral("[PasteAtCursorService] Accessibility trusted: %1").arg(boolText(trusted)));
    if (!trusted) {
        m_accessibilityPermissionService.requestTrust();
        logMissingTrust();
        return PasteOutcome::notInserted(Cause::accessibilityNotTrusted, false);
    }
    // While the shortcut that ended the recording is down, its grab takes the keys we would
    // send and the field has lost its focus to it: nothing is read or sent before it is up.
    if (!m_insertion.waitForShortcutRelease())
        return copyInstead(text);
    // Looking the application up takes a while and decides nothing: it is logged once the text
    // is in.
    runOnceInserted([lookup = m_frontmostApplication] { logFrontmostApplication(lookup); });
    const QString adapted = m_userDefaults.boolValue(QLatin1String(smartPasteFormattingKey), true)
                                ? adaptToCursorContext(text)
                                : text;
    return insert(adapted);
}

// The text stays within reach: on the clipboard, unadapted, since nothing could be read.
PasteOutcome PasteAtCursorService::copyInstead(const QString& text) {
    if (!m_insertion.copyText(text)) {
        log.error(QStringLiteral("[PasteAtCursorService] Shortcut still held: nothing inserted or "
                                 "copied"));
        return PasteOutcome::notInserted(Cause::shortcutHeld, false);
    }
    log.notice(QStringLiteral("[PasteAtCursorService] Shortcut still held: text copied, not "
                              "inserted"));
    return PasteOutcome::notInserted(Cause::shortcutHeld, true);
}

void PasteAtCursorService::logMissingTrust() const {
    log.error(
        QStringLiteral("[PasteAtCursorService] Aborting: accessibility permission is not granted"));
    log.info(
        QStringLiteral("[PasteAtCursorService] Current bundle id: %1").arg(applicationIdentifier));
    log.info(QStringLiteral("[PasteAtCursorService] Current bundle path: %1")
                 .arg(QCoreApplication::applicationFilePath()));
    log.info(QStringLiteral("[PasteAtCursorService] Current process id: %1")
                 .arg(QCoreApplication::applicationPid()));
}

void PasteAtCursorService::logFrontmostApplication(const FrontmostApplicationLookup& lookup) {
    const StepSpan span(log, QStringLiteral("frontmost application lookup"));
    const std::optional<FrontmostApplication> application = lookup ? lookup() : std::nullopt;
    const QString unknown = QStringLiteral("unknown");
    // One substitution: a "%2" in the name is text, not a place for the pid.
    log.info(QStringLiteral("[PasteAtCursorService] Frontmost app: %1 (pid: %2)")
                 .arg(application ? application->localizedName.value_or(unknown) : unknown,
                      QString::number(application ? application->processId : -1)));
}

QString PasteAtCursorService::adaptToCursorContext(const QString& text) {
    StepSpan readingSpan(log, QStringLiteral("cursor-context read"));
    const std::optional<CursorContextReading::Reading> reading =
        m_cursorContextReader->readNamingPlaceLater();
    readingSpan.end();
    StepSpan adapting(log, QStringLiteral("adaptation"));
    const QString adapted =
        PasteTextTransformer::transform(text, reading ? reading->report.context : std::nullopt);
    adapting.end();
    // A paste that then fails still counts for its place.
    if (reading)
        recordOnceInserted(*reading);
    if (adapted != text)
        log.info(QStringLiteral("[PasteAtCursorService] Adapted text for cursor context: '%1'")
                     .arg(privateText(adapted)));
    return adapted;
}

void PasteAtCursorService::recordOnceInserted(const CursorContextReading::Reading& reading) {
    // Naming the place and the history write wait: the target application fetches the pasted
    // text from our main thread meanwhile.
    runOnceInserted(
        [history = m_contextPasteHistory, reading] { history->recordPaste(reading.withPlace()); });
}

void PasteAtCursorService::runOnceInserted(std::function<void()> work) {
    if (m_afterInsertion)
        m_afterInsertion(std::move(work));
    else
        work();
}

PasteOutcome PasteAtCursorService::insert(const QString& text) {
    const TextInsertionMethod method =
        TextInsertionMethod::fromRawValue(
            m_userDefaults.string(QLatin1String(TextInsertionMethod::settingsKey))
                .value_or(QString()))
            .value_or(TextInsertionMethod::paste);
    PasteOutcome outcome;
    switch (method.value()) {
    case TextInsertionMethod::pasteRestoringClipboard:
        outcome = m_insertion.pasteTextRestoringClipboard(text);
        break;
    case TextInsertionMethod::typeKeystrokes:
        outcome = m_insertion.typeTextAsKeystrokes(text);
        // Only a typing that sent no key may be pasted instead: one stopped later has put the
        // rest on the clipboard, and pasting the whole would repeat what was typed.
        if (outcome.inserted == Inserted::none && outcome.cause == Cause::keysNotSent)
            outcome = m_insertion.pasteText(text);
        break;
    case TextInsertionMethod::accessibilityInsert:
        outcome = m_insertion.insertTextViaAccessibility(text) ? PasteOutcome::insertedAll()
                                                               : m_insertion.pasteText(text);
        break;
    case TextInsertionMethod::paste:
        outcome = m_insertion.pasteText(text);
        break;
    }
    log.info(QStringLiteral("[PasteAtCursorService] Inserted via %1: %2")
                 .arg(method.rawValue(), boolText(outcome.inserted == Inserted::all)));
    return outcome;
}

} // namespace tavrel
