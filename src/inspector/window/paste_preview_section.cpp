#include "inspector/window/paste_preview_section.h"

#include "inspector/paste_context_inspector_model.h"
#include "inspector/window/method_row.h"
#include "inspector/window/routing_summary.h"
#include "widgets/separator_line.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace tavrel {

PastePreviewSection::PastePreviewSection(PasteContextInspectorModel& model, QWidget* parent)
    : SectionBoxWithTitle(QStringLiteral("Paste preview"), std::nullopt, parent), m_model(model),
      m_sample(new QLineEdit(model.sampleText(), this)) {
    setObjectName(QStringLiteral("pastePreview"));
    m_sample->setObjectName(QStringLiteral("sampleText"));
    m_sample->setPlaceholderText(QStringLiteral("Sample text to paste"));
    m_sample->setAccessibleName(QStringLiteral("Sample text to paste"));
    contentLayout()->setSpacing(8);
    contentLayout()->addWidget(m_sample);
    connect(m_sample, &QLineEdit::textEdited, &model, &PasteContextInspectorModel::setSampleText);
    connect(&model, &PasteContextInspectorModel::sampleTextChanged, this, [this] {
        if (m_sample->text() != m_model.sampleText())
            m_sample->setText(m_model.sampleText());
        refresh();
    });
    refresh();
}

QString PastePreviewSection::disagreementCaption() {
    return QStringLiteral("Strategies disagree on the context here, worth a closer look.");
}

void PastePreviewSection::refresh() {
    setCaption(m_model.strategiesDisagree() ? std::optional<QString>(disagreementCaption())
                                            : std::nullopt);
    delete m_rows;
    m_rows = nullptr;
    const std::optional<CursorContextSnapshot>& snapshot = m_model.snapshot();
    if (!snapshot)
        return;
    m_rows = new QWidget(this);
    auto* column = new QVBoxLayout(m_rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const CursorContextResolution resolution = snapshot->productionResolution();
    column->addWidget(new RoutingSummary(resolution, m_model.productionResult(), m_rows));
    for (const CursorContextMethod method : CursorContextMethod::allCases()) {
        column->addWidget(new SeparatorLine(m_rows));
        column->addWidget(new MethodRow(method, snapshot->reading(method),
                                        methodRole(method, resolution), m_model.result(method),
                                        m_rows));
    }
    contentLayout()->addWidget(m_rows);
}

QList<MethodRow*> PastePreviewSection::methodRows() const {
    return m_rows ? m_rows->findChildren<MethodRow*>() : QList<MethodRow*>();
}

} // namespace tavrel
