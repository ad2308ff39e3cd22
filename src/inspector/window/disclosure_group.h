#pragma once

#include <QWidget>

class QToolButton;
class QVBoxLayout;

namespace tavrel {

// A header button with a disclosure arrow that shows or hides the content below it.
class DisclosureGroup : public QWidget {
    Q_OBJECT

public:
    DisclosureGroup(const QString& title, bool isExpanded, QWidget* parent = nullptr);

    QString title() const;
    void setTitle(const QString& title);
    bool isExpanded() const { return m_isExpanded; }
    void setExpanded(bool expanded);
    QToolButton* header() const { return m_header; }
    // Replaces the content; the group owns it.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

private:
    void showExpansion();

    QToolButton* m_header;
    QVBoxLayout* m_layout;
    QWidget* m_content = nullptr;
    bool m_isExpanded;
};

} // namespace tavrel
