#pragma once

#include "core/settings_store.h"
#include "insertion/context_paste_recording.h"
#include "insertion/cursor_context_reading.h"
#include "insertion/text_inserting.h"
#include "platform/accessibility_permission_service.h"
#include "session/ports/pasting_at_cursor.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace tavrel {

// The application in front when a paste starts; named in the log only.
struct FrontmostApplication {
    std::optional<QString> localizedName;
    qint64 processId = -1;
};

// Puts each finished transcript into the focused field: checks the accessibility trust, waits for
// the keys of Tavrel's own shortcut to be up, adapts the text to what stands before the cursor
// when smart paste formatting is on, inserts with the method the user chose, and then counts how
// well the place could be read.
class PasteAtCursorService final : public PastingAtCursor {
public:
    static constexpr const char* smartPasteFormattingKey = "experimental.smartPasteFormatting";

    using FrontmostApplicationLookup = std::function<std::optional<FrontmostApplication>()>;
    // Runs work that can wait until the text is in; without one it runs at once.
    using AfterInsertion = std::function<void(std::function<void()>)>;

    PasteAtCursorService(AccessibilityPermissionService accessibilityPermissionService,
                         std::unique_ptr<CursorContextReading> cursorContextReader,
                         std::unique_ptr<ContextPasteRecording> contextPasteHistory,
                         SettingsStore& userDefaults, TextInserting& insertion,
                         FrontmostApplicationLookup frontmostApplication = {},
                         AfterInsertion afterInsertion = {});

    // The application's service: the session's trust, the focused element's reader, the shared
    // paste history, the standard settings and the desktop's insertion mechanisms.
    static std::unique_ptr<PasteAtCursorService> standard();

    PasteOutcome paste(const QString& text) override;

private:
    void logMissingTrust() const;
    PasteOutcome copyInstead(const QString& text);
    static void logFrontmostApplication(const FrontmostApplicationLookup& lookup);
    QString adaptToCursorContext(const QString& text);
    void recordOnceInserted(const CursorContextReading::Reading& reading);
    void runOnceInserted(std::function<void()> work);
    PasteOutcome insert(const QString& text);

    AccessibilityPermissionService m_accessibilityPermissionService;
    std::unique_ptr<CursorContextReading> m_cursorContextReader;
    // Shared with the work that waits for the text to be in.
    std::shared_ptr<ContextPasteRecording> m_contextPasteHistory;
    SettingsStore& m_userDefaults;
    TextInserting& m_insertion;
    FrontmostApplicationLookup m_frontmostApplication;
    AfterInsertion m_afterInsertion;
};

} // namespace tavrel
