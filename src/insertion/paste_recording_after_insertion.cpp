#include "insertion/paste_recording_after_insertion.h"

namespace tavrel {

PasteRecordingAfterInsertion::PasteRecordingAfterInsertion(
    std::unique_ptr<ContextPasteRecording> history, AfterInsertion afterInsertion)
    : m_history(std::move(history)), m_afterInsertion(std::move(afterInsertion)) {}

void PasteRecordingAfterInsertion::recordPaste(const CursorContextReport& report) {
    m_afterInsertion([history = m_history, report] { history->recordPaste(report); });
}

} // namespace tavrel
