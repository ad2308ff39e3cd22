#pragma once

#include "app/app_delegate.h"
#include "app/qt_application_shell.h"
#include "app/status_item.h"
#include "audio/audio_recording_service.h"
#include "feedback/indicator_panel_controller.h"
#include "insertion/paste_at_cursor_service.h"
#include "inspector/window/paste_context_inspector_window.h"
#include "platform/linux/freedesktop_file_browser.h"
#include "platform/updater.h"
#include "session/app_runtime_coordinator.h"
#include "settings/settings_environment.h"
#include "shortcuts/shortcuts.h"
#include "transcription/transcription_entry.h"

#include <QObject>
#include <QPointer>
#include <QThreadPool>

namespace tavrel {

class SettingsStore;

// The application: builds the long-lived objects in their fixed order (the coordinator last,
// with its collaborators), starts the dictation session and hands the launch events to the
// delegate.
class TavrelApp : public QObject {
    Q_OBJECT

public:
    explicit TavrelApp(SettingsStore& userDefaults);
    // Closes the inspector window, whose model uses this object's file browser.
    ~TavrelApp() override;

    // The window system's launch callbacks, in their order.
    void launch();
    // Open-URL events: the delegate routes them; "tavrel://main" also opens the settings window,
    // as the window's own external-event handling.
    void openURLs(const QList<QUrl>& urls);
    void reopen();

private:
    void mirrorLoginItemStatus();
    // Opens the one paste context inspector window, or raises it when it is open.
    void openInspector();

    SettingsStore& m_userDefaults;
    std::unique_ptr<Updater> m_updater;
    QtApplicationShell m_shell;
    AppDelegate m_delegate;
    Shortcuts m_shortcuts;
    // The windows' reads of the model store and the icons; waited for when Tavrel quits, never
    // as a window closes.
    QThreadPool m_storeReads;
    SettingsEnvironment m_settingsEnvironment;
    StatusItem m_statusItem;
    IndicatorPanelController m_indicator;
    AudioRecordingService m_recorder;
    std::unique_ptr<PasteAtCursorService> m_pasteService;
    TranscriptionEntry m_transcriber;
    AppRuntimeCoordinator m_coordinator;
    FreedesktopFileBrowser m_fileBrowser;
    QPointer<PasteContextInspectorWindow> m_inspector;
};

} // namespace tavrel
