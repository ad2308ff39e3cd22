#pragma once

#include "insertion/element_facts.h"

#include <QList>
#include <QString>
#include <memory>

namespace tavrel {

// A test over ElementFacts. Immutable; nested patterns are shared, never copied.
class ElementPattern {
public:
    enum class Case { hasAttribute, hasDOMClass, not_, all, any, always, hasChildren };

    static ElementPattern hasAttribute(QString name);
    static ElementPattern hasDOMClass(QString domClass);
    static ElementPattern not_(ElementPattern pattern);
    // Empty: matches.
    static ElementPattern all(QList<ElementPattern> patterns);
    // Empty: never matches.
    static ElementPattern any(QList<ElementPattern> patterns);
    static ElementPattern always();
    static ElementPattern hasChildren();

    Case kind() const { return m_case; }
    // The attribute name or DOM class; empty for the other cases.
    const QString& text() const { return m_text; }
    // The nested patterns of not_ (one), all and any; empty for the other cases.
    const QList<ElementPattern>& nested() const;

    bool matches(const ElementFacts& facts) const;

    bool operator==(const ElementPattern& other) const;

private:
    ElementPattern(Case kind, QString text, QList<ElementPattern> nested);

    Case m_case;
    QString m_text;
    std::shared_ptr<const QList<ElementPattern>> m_nested;
};

} // namespace tavrel
