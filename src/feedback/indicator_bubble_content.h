#pragma once

#include <QString>

namespace tavrel {

// What the indicator bubble shows: the level wave, a status message, or the preparing bars.
class IndicatorBubbleContent {
public:
    enum class Kind { listening, status, preparing };

    static IndicatorBubbleContent listening(double level) { return {Kind::listening, level, {}}; }
    static IndicatorBubbleContent status(const QString& message) {
        return {Kind::status, 0, message};
    }
    static IndicatorBubbleContent preparing() { return {Kind::preparing, 0, {}}; }

    Kind kind() const { return m_kind; }
    // Meaningful for listening only.
    double level() const { return m_level; }
    // Meaningful for status only.
    const QString& message() const { return m_message; }

    // Compared by case and payload.
    bool operator==(const IndicatorBubbleContent& other) const;

    // "listening" whatever the level, "preparing", or "status:" and the message: a change of this
    // key (never a level update) bounces the bubble's content.
    QString changeKey() const;

private:
    IndicatorBubbleContent(Kind kind, double level, QString message)
        : m_kind(kind), m_level(level), m_message(std::move(message)) {}

    Kind m_kind;
    double m_level;
    QString m_message;
};

// The message trimmed of white space and line breaks, lower-cased: how statuses are classified.
QString statusKey(const QString& message);

// Status keys that the session sends as "Processing", "cancel", "Pasted" and "NoSpeech".
bool isFixedStatusKey(const QString& key);

} // namespace tavrel
