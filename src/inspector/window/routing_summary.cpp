#include "inspector/window/routing_summary.h"

#include "inspector/quoted_text.h"
#include "inspector/window/inspector_look.h"
#include "widgets/semantic_colors.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tavrel {

RoutingSummary::RoutingSummary(const CursorContextResolution& resolution,
                               const std::optional<QString>& result, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("routingSummary"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 2, 0, 2);
    column->setSpacing(2);
    const CursorContextRule& rule = resolution.rule();
    auto add = [&](const QString& name, const QString& text, const QFont& font) {
        auto* label = new QLabel(text, this);
        label->setObjectName(name);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setFont(font);
        column->addWidget(label);
        return label;
    };
    add(QStringLiteral("ruleName"), QStringLiteral("Rule: ") + rule.name,
        textStyleFont(TextStyle::subheadline, font(), QFont::DemiBold));
    QLabel* evidence = add(QStringLiteral("ruleEvidence"), rule.evidence,
                           textStyleFont(TextStyle::caption, font()));
    setTextColor(*evidence, SemanticColors(palette()).secondary);
    add(QStringLiteral("ruleTries"), triesText(rule), textStyleFont(TextStyle::caption, font()));
    if (result)
        add(QStringLiteral("productionResult"), resultText(resolution, *result),
            monospacedFont(TextStyle::callout, font()))
            ->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

QString RoutingSummary::triesText(const CursorContextRule& rule) {
    if (rule.methods.isEmpty())
        return QStringLiteral("Tries: nothing, pastes unchanged");
    QStringList names;
    for (const CursorContextMethod method : rule.methods)
        names << method.displayName();
    return QStringLiteral("Tries: ") + names.join(QStringLiteral(" \u2192 "));
}

QString RoutingSummary::resultText(const CursorContextResolution& resolution,
                                   const QString& result) {
    QString text = QStringLiteral("Pasting gives ") + quotedText(result);
    if (!resolution.method())
        text += QStringLiteral(" (unchanged, no method could read)");
    return text;
}

} // namespace tavrel
