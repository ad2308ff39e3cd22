#pragma once

#include <QWidget>

class QThreadPool;

namespace tavrel {

class ApplicationIcons;
class PasteContextInspectorModel;
class PasteContextInspectorView;

// The floating "Paste Context Inspector" window: above other applications' windows, 560 × 760 at
// first. Closing it destroys it with its model, so every opening starts afresh.
class PasteContextInspectorWindow : public QWidget {
    Q_OBJECT

public:
    // The window owns the model; snapshotsFolder is where "Save" writes; without icons the
    // header shows none. The icons are read on workers, whose owner outlives the window and the
    // icons.
    PasteContextInspectorWindow(PasteContextInspectorModel* model, const QString& snapshotsFolder,
                                ApplicationIcons* applicationIcons, QThreadPool& workers,
                                QWidget* parent = nullptr);

    PasteContextInspectorView* view() const { return m_view; }

private:
    PasteContextInspectorView* m_view;
};

} // namespace tavrel
