#include "settings/snippets/snippets_tab_view.h"

#include "core/settings_store.h"
#include "settings/settings_environment.h"
#include "settings/snippets/full_sentence_match_label.h"
#include "settings/snippets/snippet_list_model.h"
#include "settings/snippets/snippet_row.h"
#include "widgets/empty_state_view.h"
#include "widgets/field_note.h"
#include "widgets/inline_input_field.h"
#include "widgets/layout_metrics.h"
#include "widgets/lazy_row_list.h"
#include "widgets/semantic_colors.h"
#include "widgets/text_styles.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrel {

namespace {

constexpr int inputControlHeight = 32;
constexpr int minimumListHeight = 220;

// "Add": white medium text on an accent rounded rectangle, gray while nothing can be added.
class AddSnippetButton : public QPushButton {
public:
    explicit AddSnippetButton(QWidget* parent) : QPushButton(QStringLiteral("Add"), parent) {
        setObjectName(QStringLiteral("addSnippetButton"));
        setAccessibleName(text());
        QFont label = font();
        label.setPixelSize(11);
        label.setWeight(QFont::Medium);
        setFont(label);
        setFixedHeight(inputControlHeight);
        setCursor(Qt::PointingHandCursor);
    }

    QSize sizeHint() const override {
        return QSize(fontMetrics().horizontalAdvance(text()) + 24, inputControlHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const SemanticColors colors(palette());
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 8, 8);
        QColor fill = isEnabled() ? colors.accent : withOpacity(colors.secondary, 0.35);
        if (isDown())
            fill = fill.darker(115);
        painter.fillPath(shape, fill);
        if (hasFocus()) {
            painter.setPen(QPen(colors.primary, 1.5));
            painter.drawPath(shape);
        }
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

} // namespace

SnippetsTabView::SnippetsTabView(SettingsEnvironment& environment, QWidget* parent)
    : SettingsTabPage(parent), m_editor(environment.userDefaults),
      m_trigger(new InlineInputField(
          QStringLiteral("Trigger"),
          {.width = 130, .expandToFill = false, .style = TavrelInputFieldStyle::light}, this)),
      m_replacement(new InlineInputField(
          QStringLiteral("Replacement"),
          {.expandToFill = true, .style = TavrelInputFieldStyle::light}, this)),
      m_add(new AddSnippetButton(this)), m_fullMatch(new QCheckBox(this)),
      m_fullMatchLabel(new FullSentenceMatchLabel(this)),
      m_triggerLimit(new FieldNote(triggerLimitText(), this)),
      m_replacementLimit(new FieldNote(replacementLimitText(), this)),
      m_model(new SnippetListModel(this)),
      m_list(new LazyRowList(
          m_model, [this](QWidget* parent) { return makeRow(parent); },
          [](QWidget* row, const QModelIndex& index) {
              static_cast<SnippetRow*>(row)->setSnippet(SnippetListModel::snippet(index));
          },
          this)),
      m_noSnippets(new EmptyStateView(
          QStringLiteral("No snippets yet"), QStringLiteral("text.bubble"),
          QStringLiteral("Create quick replacements for common phrases or repeated text."), this)) {
    setObjectName(QStringLiteral("snippetsTab"));
    m_trigger->setObjectName(QStringLiteral("snippetTriggerField"));
    m_replacement->setObjectName(QStringLiteral("snippetReplacementField"));
    m_fullMatch->setObjectName(QStringLiteral("snippetFullMatchCheckBox"));
    m_fullMatch->setAccessibleName(QStringLiteral("Full match"));

    cards()->setSpacing(6);
    auto* addArea = new QVBoxLayout;
    addArea->setSpacing(8);
    addArea->setContentsMargins(0, 0, 0, defaultPadding);
    auto* inputs = new QHBoxLayout;
    inputs->setSpacing(6);
    inputs->addWidget(m_trigger, 0, Qt::AlignBottom);
    inputs->addWidget(m_replacement, 1, Qt::AlignBottom);
    inputs->addWidget(m_add, 0, Qt::AlignBottom);
    addArea->addLayout(inputs);
    addArea->addWidget(m_triggerLimit);
    addArea->addWidget(m_replacementLimit);
    auto* checkRow = new QHBoxLayout;
    checkRow->setSpacing(0);
    const QFont caption = textStyleFont(TextStyle::caption, font());
    m_fullMatch->setFont(caption);
    m_fullMatchLabel->setFont(caption);
    checkRow->addWidget(m_fullMatch);
    checkRow->addWidget(m_fullMatchLabel);
    checkRow->addStretch();
    addArea->addLayout(checkRow);
    cards()->addLayout(addArea);
    m_list->setObjectName(QStringLiteral("snippetList"));
    m_list->setAccessibleName(QStringLiteral("Snippets"));
    m_list->setMinimumHeight(minimumListHeight);
    cards()->addWidget(m_list, 1);
    cards()->addWidget(m_noSnippets, 1);
    fillHeight();

    for (InlineInputField* field : {m_trigger, m_replacement}) {
        connect(field, &InlineInputField::textEdited, this, &SnippetsTabView::updateAddButton);
        connect(field, &InlineInputField::submitted, this, &SnippetsTabView::addSnippet);
    }
    connect(m_add, &QPushButton::clicked, this, &SnippetsTabView::addSnippet);
    connect(&environment.userDefaults, &SettingsStore::valueChanged, this,
            [this](const QString& key) {
                if (key == QLatin1String("savedSnippets"))
                    showSnippets();
            });
    updateAddButton();
    showSnippets();
}

// Hidden while whole: closing the window this view may be takes the focus from an open row
// edit, which commits it into the view.
SnippetsTabView::~SnippetsTabView() {
    hide();
}

QList<SnippetRow*> SnippetsTabView::rows() const {
    return m_list->rowWidgetsAs<SnippetRow>();
}

QWidget* SnippetsTabView::makeRow(QWidget* parent) {
    auto* row = new SnippetRow(parent);
    connect(row, &SnippetRow::editKey, this,
            [this](const Snippet& old, const QString& text) { m_editor.editKey(old, text); });
    connect(row, &SnippetRow::editValue, this,
            [this](const Snippet& old, const QString& text) { m_editor.editValue(old, text); });
    connect(row, &SnippetRow::toggleFullMatch, this,
            [this](const Snippet& old, bool flag) { m_editor.toggleFullMatch(old, flag); });
    connect(row, &SnippetRow::remove, this,
            [this](const Snippet& old) { m_editor.removeSnippet(old); });
    return row;
}

// Texts over their limit stay in the fields, with the lines that say why.
void SnippetsTabView::addSnippet() {
    if (!m_editor.addSnippet(m_trigger->text(), m_replacement->text(), m_fullMatch->isChecked()))
        return;
    m_trigger->setText(QString());
    m_replacement->setText(QString());
    m_fullMatch->setChecked(false);
    updateAddButton();
}

void SnippetsTabView::updateAddButton() {
    m_triggerLimit->setVisible(SnippetListEditor::isKeyTooLong(m_trigger->text()));
    m_replacementLimit->setVisible(SnippetListEditor::isValueTooLong(m_replacement->text()));
    m_add->setEnabled(SnippetListEditor::canAddSnippet(m_trigger->text(), m_replacement->text()));
}

void SnippetsTabView::showSnippets() {
    m_model->replaceAll(m_editor.snippets());
    const bool empty = m_model->rowCount() == 0;
    m_noSnippets->setVisible(empty);
    m_list->setVisible(!empty);
}

} // namespace tavrel
