#include "feedback/indicator_bubble_content.h"

namespace tavrel {

bool IndicatorBubbleContent::operator==(const IndicatorBubbleContent& other) const {
    if (m_kind != other.m_kind)
        return false;
    switch (m_kind) {
    case Kind::listening:
        return m_level == other.m_level;
    case Kind::status:
        return m_message == other.m_message;
    case Kind::preparing:
        return true;
    }
    return false;
}

QString IndicatorBubbleContent::changeKey() const {
    switch (m_kind) {
    case Kind::listening:
        return QStringLiteral("listening");
    case Kind::preparing:
        return QStringLiteral("preparing");
    case Kind::status:
        return QStringLiteral("status:") + m_message;
    }
    return {};
}

QString statusKey(const QString& message) {
    return message.trimmed().toLower();
}

bool isFixedStatusKey(const QString& key) {
    return key == QLatin1String("processing") || key == QLatin1String("cancel") ||
           key == QLatin1String("pasted") || key == QLatin1String("nospeech");
}

} // namespace tavrel
