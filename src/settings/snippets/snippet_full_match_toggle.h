#pragma once

#include <QAbstractButton>

class QAction;

namespace tavrel {

// A snippet row's "Full match" capsule. Shown while the row is hovered or the flag is on;
// hidden it keeps its place but cannot be clicked. A click emits the negated flag.
class SnippetFullMatchToggle : public QAbstractButton {
    Q_OBJECT

public:
    SnippetFullMatchToggle(bool isFullMatch, QWidget* parent = nullptr);

    bool isFullMatch() const { return m_isFullMatch; }
    void setFullMatch(bool isFullMatch);
    bool isShown() const { return m_isVisible || m_isFullMatch; }
    void setRowHovered(bool hovered);

    QSize sizeHint() const override;

Q_SIGNALS:
    void toggleFullMatch(bool fullMatch);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    bool m_isFullMatch;
    bool m_isVisible = false;
};

// The row's context-menu item: "Enable Full Match" or "Disable Full Match".
QAction* makeSnippetFullMatchMenuButton(bool isFullMatch, QObject* parent);
// Shows the item for a snippet whose flag changed.
void setSnippetFullMatchMenuButton(QAction* action, bool isFullMatch);

} // namespace tavrel
