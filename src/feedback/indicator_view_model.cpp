#include "feedback/indicator_view_model.h"

namespace tavrel {

void IndicatorViewModel::setBubbleContent(const IndicatorBubbleContent& content) {
    if (content == m_bubbleContent)
        return;
    m_bubbleContent = content;
    Q_EMIT bubbleContentChanged();
}

void IndicatorViewModel::setShouldAnimateAppearance(bool animate) {
    if (animate == m_shouldAnimateAppearance)
        return;
    m_shouldAnimateAppearance = animate;
    Q_EMIT shouldAnimateAppearanceChanged();
}

} // namespace tavrel
