#include "settings/snippets/snippet_row.h"

#include "settings/snippets/snippet_full_match_toggle.h"
#include "settings/snippets/snippet_list_editor.h"
#include "widgets/inline_editable_text.h"
#include "widgets/row_card.h"
#include "widgets/row_delete_button.h"
#include "widgets/row_delete_menu_button.h"
#include "widgets/semantic_colors.h"
#include "widgets/text_styles.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>

namespace tavrel {

namespace {

constexpr int maximumTriggerWidth = 180;

QFont serifBody(const QFont& font) {
    QFont serif = textStyleFont(TextStyle::body, font);
    serif.setStyleHint(QFont::Serif);
    serif.setFamilies({QStringLiteral("serif")});
    return serif;
}

} // namespace

QString triggerLimitText() {
    return QStringLiteral("Triggers are up to %1 characters.").arg(Snippet::maximumKeyLength);
}

QString replacementLimitText() {
    return QStringLiteral("Replacements are up to %1 characters.").arg(Snippet::maximumValueLength);
}

SnippetRow::SnippetRow(QWidget* parent)
    : QFrame(parent),
      m_trigger(new InlineEditableText(QString(), serifBody(font()),
                                       QStringLiteral("Click to edit the trigger"), this)),
      m_replacement(new InlineEditableText(QString(), serifBody(font()),
                                           QStringLiteral("Click to edit the replacement"), this)),
      m_fullMatch(new SnippetFullMatchToggle(false, this)),
      m_delete(new RowDeleteButton(QStringLiteral("Remove snippet"), false, this)),
      m_fullMatchAction(makeSnippetFullMatchMenuButton(false, this)) {
    setObjectName(QStringLiteral("snippetRow"));
    m_trigger->setObjectName(QStringLiteral("snippetTrigger"));
    m_trigger->setMaximumWidth(maximumTriggerWidth);
    m_trigger->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    m_replacement->setObjectName(QStringLiteral("snippetReplacement"));
    m_replacement->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_trigger->setLimit(&SnippetListEditor::isKeyTooLong, triggerLimitText());
    m_replacement->setLimit(&SnippetListEditor::isValueTooLong, replacementLimitText());
    auto* arrow = new QLabel(QStringLiteral("→"), this);
    arrow->setFont(serifBody(font()));
    QPalette secondary = arrow->palette();
    secondary.setColor(QPalette::WindowText, SemanticColors(palette()).secondary);
    arrow->setPalette(secondary);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 6, 6, 6);
    row->setSpacing(10);
    auto* texts = new QHBoxLayout;
    texts->setSpacing(6);
    texts->addWidget(m_trigger);
    texts->addWidget(arrow);
    texts->addWidget(m_replacement, 1);
    row->addLayout(texts, 1);
    row->addWidget(m_fullMatch);
    row->addWidget(m_delete);

    connect(m_trigger, &InlineEditableText::committed, this,
            [this](const QString& text) { Q_EMIT editKey(m_snippet, text); });
    connect(m_replacement, &InlineEditableText::committed, this,
            [this](const QString& text) { Q_EMIT editValue(m_snippet, text); });
    connect(m_fullMatch, &SnippetFullMatchToggle::toggleFullMatch, this,
            [this](bool fullMatch) { Q_EMIT toggleFullMatch(m_snippet, fullMatch); });
    connect(m_delete, &QAbstractButton::clicked, this, [this] { Q_EMIT remove(m_snippet); });

    connect(m_fullMatchAction, &QAction::triggered, this,
            [this] { Q_EMIT toggleFullMatch(m_snippet, !m_snippet.fullMatch); });
    auto* divider = new QAction(this);
    divider->setSeparator(true);
    auto* removeAction = new RowDeleteMenuButton(QStringLiteral("Remove snippet"), this);
    connect(removeAction, &QAction::triggered, this, [this] { Q_EMIT remove(m_snippet); });
    m_menuActions = {m_fullMatchAction, divider, removeAction};
    // The keyboard's way to the row's hidden controls: they show while focus is inside the row.
    m_focusFollower =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            setHovered(underMouse() || (now && isAncestorOf(now)));
        });
}

// Focus moves while the children are destroyed; the row must no longer follow it by then.
SnippetRow::~SnippetRow() {
    disconnect(m_focusFollower);
}

void SnippetRow::setSnippet(const Snippet& snippet) {
    m_snippet = snippet;
    setAccessibleName(snippet.key + QStringLiteral(" → ") + snippet.value);
    m_trigger->setText(snippet.key);
    m_replacement->setText(snippet.value);
    m_fullMatch->setFullMatch(snippet.fullMatch);
    setSnippetFullMatchMenuButton(m_fullMatchAction, snippet.fullMatch);
}

QList<QAction*> SnippetRow::menuActions() const {
    return m_menuActions;
}

void SnippetRow::setHovered(bool hovered) {
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    m_fullMatch->setRowHovered(hovered);
    m_delete->setShown(hovered);
}

void SnippetRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintRowCard(painter, rect(), palette().color(QPalette::Window),
                 withOpacity(SemanticColors(palette()).separator, 0.85));
}

void SnippetRow::enterEvent(QEnterEvent* event) {
    setHovered(true);
    QFrame::enterEvent(event);
}

void SnippetRow::leaveEvent(QEvent* event) {
    setHovered(false);
    QFrame::leaveEvent(event);
}

void SnippetRow::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.addActions(m_menuActions);
    menu.exec(event->globalPos());
}

} // namespace tavrel
