#pragma once

#include "widgets/section_box.h"

class QLineEdit;
class QVBoxLayout;

namespace tavrel {

class MethodRow;
class PasteContextInspectorModel;
class RoutingSummary;

// "Paste preview": the sample text, the routing a paste takes and every method's row.
class PastePreviewSection : public SectionBoxWithTitle {
    Q_OBJECT

public:
    explicit PastePreviewSection(PasteContextInspectorModel& model, QWidget* parent = nullptr);

    // Rebuilds the routing and the method rows from the model's snapshot and sample.
    void refresh();

    QLineEdit* sampleField() const { return m_sample; }
    QList<MethodRow*> methodRows() const;
    static QString disagreementCaption();

private:
    PasteContextInspectorModel& m_model;
    QLineEdit* m_sample;
    QWidget* m_rows = nullptr;
};

} // namespace tavrel
