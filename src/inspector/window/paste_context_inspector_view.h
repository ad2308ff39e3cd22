#pragma once

#include "widgets/application_icon_cache.h"

#include <QWidget>

class QPushButton;
class QThreadPool;
class QScrollArea;
class QStackedWidget;

namespace tavrel {

class ElementHeader;
class EmptyStateView;
class FixtureSection;
class InspectorToolbar;
class PastePreviewSection;
class PasteContextInspectorModel;
class SnapshotDetailsSection;

// The inspector's content: the toolbar above one of three states (accessibility access needed,
// no field captured yet, the captured field). It polls the model only while it is shown.
class PasteContextInspectorView : public QWidget {
    Q_OBJECT

public:
    enum class State { accessNeeded, noSnapshot, snapshot };

    // The view owns the model; snapshotsFolder is where "Save" writes; without icons the header
    // shows none. The icons are read on workers, whose owner outlives the view and the icons.
    PasteContextInspectorView(PasteContextInspectorModel* model, const QString& snapshotsFolder,
                              ApplicationIcons* applicationIcons, QThreadPool& workers,
                              QWidget* parent = nullptr);

    PasteContextInspectorModel& model() const { return *m_model; }
    State state() const;
    InspectorToolbar* toolbar() const { return m_toolbar; }
    QPushButton* grantButton() const { return m_grant; }
    ElementHeader* elementHeader() const { return m_header; }
    PastePreviewSection* pastePreview() const { return m_preview; }
    FixtureSection* fixture() const { return m_fixture; }
    SnapshotDetailsSection* details() const { return m_details; }
    QScrollArea* scrollArea() const { return m_scroll; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* accessNeededPage();
    QWidget* snapshotPage(const QString& snapshotsFolder);
    void showState();
    void showSnapshot();
    void showPreview();
    void showApplicationIcon();
    void showReadIcon(const QString& bundleIdentifier, const QImage& icon);

    PasteContextInspectorModel* m_model;
    ApplicationIconCache m_icons;
    InspectorToolbar* m_toolbar;
    QStackedWidget* m_states;
    QWidget* m_accessNeeded = nullptr;
    QPushButton* m_grant = nullptr;
    EmptyStateView* m_noSnapshot = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    ElementHeader* m_header = nullptr;
    PastePreviewSection* m_preview = nullptr;
    FixtureSection* m_fixture = nullptr;
    SnapshotDetailsSection* m_details = nullptr;
};

} // namespace tavrel
