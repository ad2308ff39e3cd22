#include "inspector/window/method_row.h"

#include "insertion/cursor_text_context.h"
#include "inspector/quoted_text.h"
#include "inspector/window/badge.h"
#include "inspector/window/context_chip.h"
#include "inspector/window/cursor_text_view.h"
#include "inspector/window/inspector_look.h"
#include "widgets/semantic_colors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavrel {

namespace {

std::optional<QString> characterText(const std::optional<TextCharacter>& character) {
    if (!character)
        return std::nullopt;
    return character->text();
}

QLabel* captionLabel(const QString& text, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(textStyleFont(TextStyle::caption, parent->font()));
    setTextColor(*label, color);
    return label;
}

} // namespace

MethodRow::Role methodRole(CursorContextMethod method, const CursorContextResolution& resolution) {
    if (resolution.method() == method)
        return MethodRow::Role::used;
    if (resolution.rule().methods.contains(method))
        return MethodRow::Role::fallback;
    return MethodRow::Role::unused;
}

std::optional<QString> MethodRow::badgeText(Role role) {
    switch (role) {
    case Role::used:
        return QStringLiteral("USED WHEN PASTING");
    case Role::fallback:
        return QStringLiteral("FALLBACK");
    case Role::unused:
        break;
    }
    return std::nullopt;
}

QString MethodRow::notSupportedText() {
    return QStringLiteral("Not supported by this element");
}

MethodRow::MethodRow(CursorContextMethod method, const std::optional<CursorReading>& reading,
                     Role role, const std::optional<QString>& result, QWidget* parent)
    : QWidget(parent), m_method(method), m_role(role) {
    setObjectName(QStringLiteral("methodRow_") + method.rawValue());
    setAccessibleName(method.displayName());
    const SemanticColors colors(palette());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 2, 0, 2);
    column->setSpacing(4);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(6);
    auto* name = new QLabel(method.displayName(), this);
    name->setObjectName(QStringLiteral("methodName"));
    name->setFont(textStyleFont(TextStyle::subheadline, font(), QFont::DemiBold));
    heading->addWidget(name);
    if (const std::optional<QString> text = badgeText(role))
        heading->addWidget(
            new Badge(*text, role == Role::used ? colors.accent : SemanticColors::gray(), this));
    heading->addStretch();
    column->addLayout(heading);
    column->addWidget(captionLabel(method.summary(), colors.secondary, this));

    if (reading)
        addReading(*reading, result);
    else
        column->addWidget(captionLabel(notSupportedText(), colors.tertiary, this));
}

void MethodRow::addReading(const CursorReading& reading, const std::optional<QString>& result) {
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->addWidget(new CursorTextView(reading.textBeforeCursor, reading.textAfterCursor, this));
    const CursorTextContext context =
        CursorTextContext::fromTextBeforeCursor(reading.textBeforeCursor);
    auto* chips = new QHBoxLayout;
    chips->setSpacing(12);
    chips->addWidget(
        new ContextChip(QStringLiteral("prev"), characterText(context.previousCharacter), this));
    chips->addWidget(new ContextChip(QStringLiteral("prev non-ws"),
                                     characterText(context.previousNonWhitespaceCharacter), this));
    chips->addWidget(new ContextChip(
        QStringLiteral("line break"),
        context.hasLineBreakBeforeCursor ? QStringLiteral("yes") : QStringLiteral("no"), this));
    chips->addStretch();
    column->addLayout(chips);
    if (!result)
        return;
    auto* pasted = new QLabel(QStringLiteral("\u2192 ") + quotedText(*result), this);
    pasted->setObjectName(QStringLiteral("methodResult"));
    pasted->setTextFormat(Qt::PlainText);
    pasted->setWordWrap(true);
    pasted->setFont(monospacedFont(TextStyle::callout, font()));
    pasted->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(pasted);
}

} // namespace tavrel
