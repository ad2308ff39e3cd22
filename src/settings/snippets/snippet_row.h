#pragma once

#include "transcription/snippet.h"

#include <QFrame>

namespace tavrel {

class InlineEditableText;
class RowDeleteButton;
class SnippetFullMatchToggle;

// "Triggers are up to 100 characters." and "Replacements are up to 2000 characters.": the lines
// beside a field holding a longer text.
QString triggerLimitText();
QString replacementLimitText();

// One snippet: trigger → replacement, both editable in place, the full-match switch and the
// delete button, which show while the pointer is over the row. Every signal names the snippet
// the row shows; a list shows another one in the same row with setSnippet, an open edit stays.
class SnippetRow : public QFrame {
    Q_OBJECT

public:
    explicit SnippetRow(QWidget* parent = nullptr);
    ~SnippetRow() override;

    const Snippet& snippet() const { return m_snippet; }
    void setSnippet(const Snippet& snippet);
    bool isHovered() const { return m_hovered; }
    void setHovered(bool hovered);
    InlineEditableText* triggerText() const { return m_trigger; }
    InlineEditableText* replacementText() const { return m_replacement; }
    SnippetFullMatchToggle* fullMatchToggle() const { return m_fullMatch; }
    RowDeleteButton* deleteButton() const { return m_delete; }
    // The context menu's actions, in order: full match, a separator, remove.
    QList<QAction*> menuActions() const;

Q_SIGNALS:
    void editKey(const Snippet& snippet, const QString& newKey);
    void editValue(const Snippet& snippet, const QString& newValue);
    void toggleFullMatch(const Snippet& snippet, bool fullMatch);
    void remove(const Snippet& snippet);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    Snippet m_snippet;
    bool m_hovered = false;
    InlineEditableText* m_trigger;
    InlineEditableText* m_replacement;
    SnippetFullMatchToggle* m_fullMatch;
    RowDeleteButton* m_delete;
    QAction* m_fullMatchAction;
    QList<QAction*> m_menuActions;
    QMetaObject::Connection m_focusFollower;
};

} // namespace tavrel
