#include "inspector/inspector_report.h"

#include "insertion/cursor_text_context.h"
#include "inspector/character_cuts.h"
#include "inspector/quoted_text.h"

#include <QRegularExpression>

namespace tavrel {

namespace {

constexpr qsizetype shownBefore = 200;
constexpr qsizetype shownAfter = 60;

// Longer than any run of backticks in the text, so the text cannot close its own block.
QString fenceFor(const QString& text) {
    static const QRegularExpression runs(QStringLiteral("`+"));
    qsizetype longest = 0;
    for (const QRegularExpressionMatch& run : runs.globalMatch(text))
        longest = std::max(longest, run.capturedLength());
    return QString(std::max<qsizetype>(3, longest + 1), QLatin1Char('`'));
}

void appendHeader(QStringList& lines, const CursorContextSnapshot& snapshot,
                  const CursorContextResolution& resolution) {
    const CursorContextSnapshot::ElementSummary& element = snapshot.element;
    // One substitution: a "%1" in the name or bundle id is text, not a place for the pid.
    lines << QStringLiteral("## %1 (%2, pid %3)")
                 .arg(snapshot.app.name.value_or(QStringLiteral("Unknown app")),
                      snapshot.app.bundleIdentifier.value_or(QStringLiteral("no bundle id")),
                      QString::number(snapshot.app.pid))
          << QString();
    lines << QStringLiteral("- Element: ") + element.roleLabel() + QStringLiteral(" \u2014 ") +
                 element.roleDescription.value_or(QString());
    if (element.identifier)
        lines << QStringLiteral("- Identifier: ") + *element.identifier;
    if (!element.domClassList.isEmpty())
        lines << QStringLiteral("- DOM classes: ") + element.domClassList.join(QLatin1Char(' '));
    if (element.selectedRange)
        lines << QStringLiteral("- Selected range: location %1, length %2")
                     .arg(element.selectedRange->location)
                     .arg(element.selectedRange->length);
    if (snapshot.isPasswordField)
        lines << QStringLiteral("- Password field: its text was not captured.");
    if (snapshot.isCutShort)
        lines << QStringLiteral(
            "- Cut short: the application did not answer in time, so parts are missing.");
    const std::optional<CursorContextMethod> method = resolution.method();
    lines << QStringLiteral("- Rule: ") + resolution.rule().name + QStringLiteral(" \u2192 ") +
                 (method ? method->displayName() : QStringLiteral("paste unchanged"));
    lines << QStringLiteral("- Sample text: ") + quotedText(snapshot.sampleText);
    if (snapshot.expectedResult)
        lines << QStringLiteral("- Expected result: ") + quotedText(*snapshot.expectedResult);
    // Quoted like the other texts, so whatever the note holds cannot break the report.
    if (snapshot.note)
        lines << QStringLiteral("- Note: ") + quotedText(*snapshot.note);
    lines << QString() << QStringLiteral("### Methods");
}

void appendMethods(QStringList& lines, const CursorContextSnapshot& snapshot,
                   const CursorContextResolution& resolution) {
    for (const CursorContextMethod method : CursorContextMethod::allCases()) {
        lines << QString();
        QString title = QStringLiteral("**") + method.displayName() + QStringLiteral("**");
        if (resolution.method() == method)
            title += QStringLiteral(" (used when pasting)");
        lines << title;
        const std::optional<CursorReading> reading = snapshot.reading(method);
        if (!reading) {
            lines << QStringLiteral("unsupported");
            continue;
        }
        const QString shown =
            lastCharacters(reading->textBeforeCursor, shownBefore) + QStringLiteral("<CURSOR>") +
            firstCharacters(reading->textAfterCursor.value_or(QString()), shownAfter);
        const QString fence = fenceFor(shown);
        lines << fence << shown << fence;
        const CursorTextContext context =
            CursorTextContext::fromTextBeforeCursor(reading->textBeforeCursor);
        lines << QStringLiteral("prev=%1 prevNonWS=%2 lineBreak=%3")
                     .arg(optionalQuoted(context.previousCharacter),
                          optionalQuoted(context.previousNonWhitespaceCharacter),
                          context.hasLineBreakBeforeCursor ? QStringLiteral("true")
                                                           : QStringLiteral("false"));
    }
}

void appendAttributesAndAncestors(QStringList& lines, const CursorContextSnapshot& snapshot) {
    lines << QString() << QStringLiteral("### Attributes");
    for (const CursorContextSnapshot::AttributeReading& attribute : snapshot.attributes)
        lines << QStringLiteral("- ") + attribute.name + QStringLiteral(": ") + attribute.value;
    lines << QString();
    lines << QStringLiteral("Parameterized: ") +
                 snapshot.parameterizedAttributes.join(QStringLiteral(", "));
    lines << QStringLiteral("Actions: ") + snapshot.actions.join(QStringLiteral(", "));
    lines << QString() << QStringLiteral("### Ancestors");
    for (qsizetype i = 0; i < snapshot.ancestors.size(); ++i) {
        const CursorContextSnapshot::ElementSummary& ancestor = snapshot.ancestors.at(i);
        QString line =
            QString(i * 2, QLatin1Char(' ')) + QStringLiteral("- ") + ancestor.roleLabel();
        if (!ancestor.domClassList.isEmpty())
            line += QStringLiteral(" .") + ancestor.domClassList.join(QLatin1Char('.'));
        lines << line;
    }
}

} // namespace

QString inspectorReport(const CursorContextSnapshot& snapshot) {
    const CursorContextResolution resolution = snapshot.productionResolution();
    QStringList lines;
    appendHeader(lines, snapshot, resolution);
    appendMethods(lines, snapshot, resolution);
    appendAttributesAndAncestors(lines, snapshot);
    return lines.join(QLatin1Char('\n'));
}

} // namespace tavrel
