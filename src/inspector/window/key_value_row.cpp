#include "inspector/window/key_value_row.h"

#include "inspector/window/inspector_look.h"
#include "widgets/semantic_colors.h"

#include <QHBoxLayout>
#include <QLabel>

namespace tavrel {

KeyValueRow::KeyValueRow(const QString& key, const QString& value, QWidget* parent)
    : QWidget(parent), m_key(new QLabel(key, this)), m_value(new QLabel(value, this)) {
    setObjectName(QStringLiteral("keyValueRow"));
    m_key->setFont(textStyleFont(TextStyle::caption, font()));
    setTextColor(*m_key, SemanticColors(palette()).secondary);
    m_key->setFixedWidth(150);
    m_key->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    m_value->setObjectName(QStringLiteral("value"));
    m_value->setTextFormat(Qt::PlainText);
    m_value->setFont(monospacedFont(TextStyle::caption, font()));
    m_value->setWordWrap(true);
    m_value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_value->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_value->setAccessibleDescription(key);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(m_key, 0, Qt::AlignTop);
    row->addWidget(m_value, 1, Qt::AlignTop);
}

QString KeyValueRow::key() const {
    return m_key->text();
}

QString KeyValueRow::value() const {
    return m_value->text();
}

} // namespace tavrel
