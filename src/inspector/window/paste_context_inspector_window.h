#pragma once

#include <QWidget>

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
    // header shows none.
    PasteContextInspectorWindow(PasteContextInspectorModel* model, const QString& snapshotsFolder,
                                ApplicationIcons* applicationIcons, QWidget* parent = nullptr);

    PasteContextInspectorView* view() const { return m_view; }

private:
    PasteContextInspectorView* m_view;
};

} // namespace tavrel
