#pragma once

#include "insertion/context_paste_recording.h"

#include <functional>
#include <memory>

namespace tavrel {

// Files each paste's report once the pasted text is in: the history write touches the disk,
// and the target application fetches the pasted text from our main thread meanwhile. Every
// report still reaches the history, also when the insertion fails.
class PasteRecordingAfterInsertion final : public ContextPasteRecording {
public:
    // Runs the work it is given once the text is in.
    using AfterInsertion = std::function<void(std::function<void()>)>;

    PasteRecordingAfterInsertion(std::unique_ptr<ContextPasteRecording> history,
                                 AfterInsertion afterInsertion);

    void recordPaste(const CursorContextReport& report) override;

private:
    std::shared_ptr<ContextPasteRecording> m_history;
    AfterInsertion m_afterInsertion;
};

} // namespace tavrel
