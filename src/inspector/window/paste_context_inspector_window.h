#pragma once

#include <QWidget>

namespace tavrel {

class PasteContextInspectorModel;
class PasteContextInspectorView;

// The floating "Paste Context Inspector" window: above other applications' windows, 560 × 760 at
// first. Closing it destroys it with its model, so every opening starts afresh.
class PasteContextInspectorWindow : public QWidget {
    Q_OBJECT

public:
    // The window owns the model.
    PasteContextInspectorWindow(PasteContextInspectorModel* model, const QString& fixtureFolder,
                                QWidget* parent = nullptr);

    PasteContextInspectorView* view() const { return m_view; }

private:
    PasteContextInspectorView* m_view;
};

} // namespace tavrel
