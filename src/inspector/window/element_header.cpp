#include "inspector/window/element_header.h"

#include "inspector/window/badge.h"
#include "inspector/window/inspector_look.h"
#include "inspector/window/key_value_row.h"
#include "widgets/application_icon.h"
#include "widgets/semantic_colors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavrel {

QList<QPair<QString, QString>>
ElementHeader::rows(const CursorContextSnapshot::ElementSummary& element) {
    QList<QPair<QString, QString>> rows{{QStringLiteral("Role"), element.roleLabel()}};
    auto addPresent = [&rows](const QString& key, const std::optional<QString>& value) {
        if (value && !value->isEmpty())
            rows.append({key, *value});
    };
    addPresent(QStringLiteral("Role description"), element.roleDescription);
    addPresent(QStringLiteral("Identifier"), element.identifier);
    addPresent(QStringLiteral("Description"), element.description);
    addPresent(QStringLiteral("Placeholder"), element.placeholder);
    addPresent(QStringLiteral("DOM id"), element.domIdentifier);
    if (!element.domClassList.isEmpty())
        rows.append({QStringLiteral("DOM classes"), element.domClassList.join(QLatin1Char(' '))});
    if (element.selectedRange)
        rows.append({QStringLiteral("Selection"), QStringLiteral("location %1, length %2")
                                                      .arg(element.selectedRange->location)
                                                      .arg(element.selectedRange->length)});
    if (element.numberOfCharacters)
        rows.append({QStringLiteral("Characters"), QString::number(*element.numberOfCharacters)});
    return rows;
}

ElementHeader::ElementHeader(const CursorContextSnapshot& snapshot, QWidget* parent)
    : SectionBox(parent), m_top(new QHBoxLayout) {
    setObjectName(QStringLiteral("elementHeader"));
    const SemanticColors colors(palette());
    m_top->setSpacing(10);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    auto* appName = new QLabel(snapshot.app.name.value_or(QStringLiteral("Unknown app")), this);
    appName->setObjectName(QStringLiteral("appName"));
    appName->setTextFormat(Qt::PlainText);
    appName->setFont(textStyleFont(TextStyle::headline, font()));
    auto* bundle =
        new QLabel(snapshot.app.bundleIdentifier.value_or(QStringLiteral("no bundle id")), this);
    bundle->setObjectName(QStringLiteral("bundleIdentifier"));
    bundle->setTextFormat(Qt::PlainText);
    bundle->setFont(monospacedFont(TextStyle::caption, font()));
    bundle->setTextInteractionFlags(Qt::TextSelectableByMouse);
    setTextColor(*bundle, colors.secondary);
    names->addWidget(appName);
    names->addWidget(bundle);
    m_top->addLayout(names, 1);
    m_ruleChip = new Badge(snapshot.productionResolution().rule().name, colors.quaternary, this);
    m_ruleChip->setObjectName(QStringLiteral("ruleChip"));
    m_ruleChip->setAccessibleDescription(QStringLiteral("Production rule"));
    m_ruleChip->setFont(monospacedFont(TextStyle::caption, font()));
    setTextColor(*m_ruleChip, colors.primary);
    m_ruleChip->setPadding(6, 2);
    m_top->addWidget(m_ruleChip, 0, Qt::AlignTop);
    contentLayout()->addLayout(m_top);

    auto* facts = new QVBoxLayout;
    facts->setContentsMargins(0, 6, 0, 0);
    facts->setSpacing(2);
    for (const auto& [key, value] : rows(snapshot.element))
        facts->addWidget(new KeyValueRow(key, value, this));
    contentLayout()->addLayout(facts);
}

void ElementHeader::setApplicationIcon(const QImage& icon) {
    if (icon.isNull())
        return;
    if (!m_applicationIcon) {
        m_applicationIcon = new QLabel(this);
        m_applicationIcon->setObjectName(QStringLiteral("appIcon"));
        m_applicationIcon->setFixedSize(iconSide, iconSide);
        m_top->insertWidget(0, m_applicationIcon, 0, Qt::AlignTop);
    }
    m_applicationIcon->setPixmap(applicationIconPixmap(icon, iconSide, devicePixelRatioF()));
}

} // namespace tavrel
