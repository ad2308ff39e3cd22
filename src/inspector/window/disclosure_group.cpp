#include "inspector/window/disclosure_group.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace tavrel {

DisclosureGroup::DisclosureGroup(const QString& title, bool isExpanded, QWidget* parent)
    : QWidget(parent), m_header(new QToolButton(this)), m_layout(new QVBoxLayout(this)),
      m_isExpanded(isExpanded) {
    setObjectName(QStringLiteral("disclosureGroup"));
    m_header->setObjectName(QStringLiteral("disclosureHeader"));
    m_header->setAutoRaise(true);
    m_header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_header->setFocusPolicy(Qt::StrongFocus);
    // A long title (a tree node's line) is cut at the edge rather than widening the window.
    m_header->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_header, 0, Qt::AlignLeading);
    setTitle(title);
    connect(m_header, &QToolButton::clicked, this, [this] { setExpanded(!m_isExpanded); });
    showExpansion();
}

QString DisclosureGroup::title() const {
    return m_header->text();
}

void DisclosureGroup::setTitle(const QString& title) {
    m_header->setText(title);
    m_header->setAccessibleName(title);
}

void DisclosureGroup::setExpanded(bool expanded) {
    m_isExpanded = expanded;
    showExpansion();
}

void DisclosureGroup::setContent(QWidget* content) {
    delete m_content;
    m_content = content;
    if (!content)
        return;
    content->setParent(this);
    m_layout->addWidget(content);
    showExpansion();
}

void DisclosureGroup::showExpansion() {
    m_header->setArrowType(m_isExpanded ? Qt::DownArrow : Qt::RightArrow);
    m_header->setAccessibleDescription(m_isExpanded ? QStringLiteral("expanded")
                                                    : QStringLiteral("collapsed"));
    if (m_content)
        m_content->setVisible(m_isExpanded);
}

} // namespace tavrel
