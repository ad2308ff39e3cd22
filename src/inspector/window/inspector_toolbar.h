#pragma once

#include <QWidget>

class QAction;
class QCheckBox;
class QToolButton;

namespace tavrel {

class PasteContextInspectorModel;
class SingleLineLabel;

// Live, Capture now, the status line, Copy report and the Save menu.
class InspectorToolbar : public QWidget {
    Q_OBJECT

public:
    explicit InspectorToolbar(PasteContextInspectorModel& model, QWidget* parent = nullptr);

    QCheckBox* liveSwitch() const { return m_live; }
    QToolButton* captureButton() const { return m_capture; }
    SingleLineLabel* status() const { return m_status; }
    QToolButton* copyButton() const { return m_copy; }
    QToolButton* saveMenu() const { return m_save; }
    QAction* saveSnapshotAction() const { return m_saveSnapshot; }
    QAction* revealFolderAction() const { return m_revealFolder; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void showModel();
    void applyLook();

    PasteContextInspectorModel& m_model;
    QCheckBox* m_live;
    QToolButton* m_capture;
    SingleLineLabel* m_status;
    QToolButton* m_copy;
    QToolButton* m_save;
    QAction* m_saveSnapshot;
    QAction* m_revealFolder;
};

} // namespace tavrel
