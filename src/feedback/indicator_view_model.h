#pragma once

#include "feedback/indicator_bubble_content.h"

#include <QObject>

namespace tavrel {

// What the bubble views read. Writing an equal value notifies nobody. Main thread only.
class IndicatorViewModel final : public QObject {
    Q_OBJECT

public:
    explicit IndicatorViewModel(QObject* parent = nullptr) : QObject(parent) {}

    const IndicatorBubbleContent& bubbleContent() const { return m_bubbleContent; }
    void setBubbleContent(const IndicatorBubbleContent& content);

    // True when the panel was hidden just before the latest presentation.
    bool shouldAnimateAppearance() const { return m_shouldAnimateAppearance; }
    void setShouldAnimateAppearance(bool animate);

Q_SIGNALS:
    void bubbleContentChanged();
    void shouldAnimateAppearanceChanged();

private:
    IndicatorBubbleContent m_bubbleContent = IndicatorBubbleContent::status(QString());
    bool m_shouldAnimateAppearance = false;
};

} // namespace tavrel
