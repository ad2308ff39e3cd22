#include "inspector/window/fixture_section.h"

#include "inspector/paste_context_inspector_model.h"
#include "inspector/snapshot_file.h"
#include "inspector/window/fixture_verdict.h"
#include "inspector/window/inspector_look.h"
#include "widgets/semantic_colors.h"
#include "widgets/symbols.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace tavrel {

namespace {

// Keeps a model field and a line edit equal without echoing the edit back.
void bind(QLineEdit* field, PasteContextInspectorModel& model,
          void (PasteContextInspectorModel::*set)(const QString&),
          const QString& (PasteContextInspectorModel::*get)() const,
          void (PasteContextInspectorModel::*changed)()) {
    field->setText((model.*get)());
    QObject::connect(field, &QLineEdit::textEdited, &model, set);
    QObject::connect(&model, changed, field, [field, &model, get] {
        if (field->text() != (model.*get)())
            field->setText((model.*get)());
    });
}

} // namespace

QString FixtureSection::captionText() {
    return QStringLiteral("Fill in what pasting should produce, save, and copy the JSON into ") +
           regressionFixturesFolder() + QStringLiteral(" to make it a regression test.");
}

FixtureSection::FixtureSection(PasteContextInspectorModel& model, const QString& snapshotsFolder,
                               QWidget* parent)
    : SectionBoxWithTitle(QStringLiteral("Fixture"), captionText(), parent), m_model(model),
      m_expected(new QLineEdit(this)), m_note(new QLineEdit(this)), m_verdict(new QWidget(this)),
      m_verdictSymbol(new QLabel(m_verdict)), m_verdictText(new QLabel(m_verdict)) {
    setObjectName(QStringLiteral("fixture"));
    setToolTip(QStringLiteral("\"Save\" writes the snapshot, with the expected result and the "
                              "note, into %1.")
                   .arg(QDir::toNativeSeparators(snapshotsFolder)));
    m_expected->setObjectName(QStringLiteral("expectedResult"));
    m_expected->setAccessibleName(QStringLiteral("Expected result"));
    m_note->setObjectName(QStringLiteral("note"));
    m_note->setAccessibleName(QStringLiteral("Note (optional)"));
    m_note->setPlaceholderText(QStringLiteral("Note (optional)"));
    m_verdict->setObjectName(QStringLiteral("verdict"));
    m_verdictText->setObjectName(QStringLiteral("verdictText"));
    m_verdictText->setTextFormat(Qt::PlainText);
    m_verdictText->setWordWrap(true);
    m_verdictText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_verdictText->setFont(textStyleFont(TextStyle::caption, font()));
    auto* verdictRow = new QHBoxLayout(m_verdict);
    verdictRow->setContentsMargins(0, 0, 0, 0);
    verdictRow->setSpacing(4);
    verdictRow->addWidget(m_verdictSymbol, 0, Qt::AlignTop);
    verdictRow->addWidget(m_verdictText, 1);
    contentLayout()->setSpacing(8);
    contentLayout()->addWidget(m_expected);
    contentLayout()->addWidget(m_note);
    contentLayout()->addWidget(m_verdict);
    bind(m_expected, model, &PasteContextInspectorModel::setExpectedResult,
         &PasteContextInspectorModel::expectedResult,
         &PasteContextInspectorModel::expectedResultChanged);
    bind(m_note, model, &PasteContextInspectorModel::setNote, &PasteContextInspectorModel::note,
         &PasteContextInspectorModel::noteChanged);
    connect(&model, &PasteContextInspectorModel::expectedResultChanged, this,
            &FixtureSection::refresh);
    refresh();
}

void FixtureSection::refresh() {
    const std::optional<QString> production = m_model.productionResult();
    m_expected->setPlaceholderText(production.value_or(QStringLiteral("Expected result")));
    const std::optional<FixtureVerdict> verdict =
        FixtureVerdict::of(m_model.expectedResult(), production);
    m_verdict->setVisible(verdict.has_value());
    if (!verdict)
        return;
    const QColor color = verdict->matches ? SemanticColors::green() : SemanticColors::red();
    const int size = QFontMetrics(m_verdictText->font()).height();
    m_verdictSymbol->setPixmap(Symbols::pixmap(verdict->matches
                                                   ? QStringLiteral("checkmark.circle.fill")
                                                   : QStringLiteral("xmark.octagon.fill"),
                                               color, size, devicePixelRatioF()));
    m_verdictText->setText(verdict->text);
    m_verdict->setAccessibleName(verdict->text);
    setTextColor(*m_verdictText, color);
}

QString FixtureSection::verdictText() const {
    return m_verdict->isHidden() ? QString() : m_verdictText->text();
}

} // namespace tavrel
