#pragma once

#include "widgets/section_box.h"

class QLabel;
class QLineEdit;

namespace tavrel {

class PasteContextInspectorModel;

// "Fixture": what pasting should produce and a note, and whether production matches.
class FixtureSection : public SectionBoxWithTitle {
    Q_OBJECT

public:
    // snapshotsFolder is where "Save" writes.
    FixtureSection(PasteContextInspectorModel& model, const QString& snapshotsFolder,
                   QWidget* parent = nullptr);

    // Updates the expected result's prompt and the verdict.
    void refresh();

    QLineEdit* expectedField() const { return m_expected; }
    QLineEdit* noteField() const { return m_note; }
    // Hidden while there is no verdict.
    QWidget* verdict() const { return m_verdict; }
    QString verdictText() const;

    // Names the source tree's folder of regression fixtures.
    static QString captionText();

private:
    PasteContextInspectorModel& m_model;
    QLineEdit* m_expected;
    QLineEdit* m_note;
    QWidget* m_verdict;
    QLabel* m_verdictSymbol;
    QLabel* m_verdictText;
};

} // namespace tavrel
