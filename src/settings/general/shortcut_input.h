#pragma once

#include "shortcuts/shortcut.h"

#include <QWidget>
#include <memory>

class QAbstractButton;
class QHBoxLayout;
class QLabel;

namespace tavrel {

class ShortcutCaptureCount;
class ShortcutEditorSelection;
class ShortcutRecorder;
class ShortcutRecordingIndicator;
class ShortcutRegistrationState;
class ShortcutStore;

// What a row says under its key caps when the runtime could not register its shortcut.
QString refusedShortcutText(const Shortcut& refused);

// One settings row: a label, the stored shortcut as key caps that record a new one when
// clicked, and a button that clears it. The rows of one screen share an editor selection, so
// that only one records at a time. Under the key caps the row says when the runtime could not
// register its shortcut, as the registration state publishes it.
class ShortcutInput : public QWidget {
    Q_OBJECT

public:
    ShortcutInput(const QString& label, ShortcutStore& store, ShortcutEditorSelection& selection,
                  std::shared_ptr<ShortcutCaptureCount> captures,
                  const ShortcutRegistrationState& registration, QWidget* parent = nullptr);
    ~ShortcutInput() override;

    ShortcutRecorder& recorder() const { return *m_recorder; }
    QAbstractButton* keyCapArea() const { return m_keyCapArea; }
    QAbstractButton* clearButton() const { return m_clearButton; }
    // The texts of the key caps, or "Not set".
    QStringList keyCapTexts() const;
    // The refusal shown under the key caps; empty while the shortcut is registered.
    QString registrationProblem() const;

    void beginEditing();
    void clear();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void activeEditorChanged();
    void capturingChanged();
    void showShortcut();
    void showRegistration();

    QString m_label;
    ShortcutStore* m_store;
    ShortcutEditorSelection* m_selection;
    const ShortcutRegistrationState* m_registration;
    std::unique_ptr<ShortcutRecorder> m_recorder;
    QAbstractButton* m_keyCapArea;
    QAbstractButton* m_clearButton;
    ShortcutRecordingIndicator* m_indicator;
    QHBoxLayout* m_caps;
    QWidget* m_problemRow;
    QLabel* m_problemText;
};

} // namespace tavrel
