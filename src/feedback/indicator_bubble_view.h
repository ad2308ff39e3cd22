#pragma once

#include "feedback/speech_indicator_view.h"

#include <QPainterPath>
#include <QTimer>
#include <QWidget>

namespace tavrel {

class IndicatorViewModel;

// The bubble's rounded rectangle in bounds: corners of the radius, or of half the shorter side.
QPainterPath bubbleOutline(const QRectF& bounds, double cornerRadius);

// The panel's root view: the black bubble with its faint rim and the content on it.
class IndicatorBubbleView final : public QWidget {
    Q_OBJECT

public:
    IndicatorBubbleView(IndicatorViewModel& viewModel, double cornerRadius, Clock& clock,
                        QWidget* parent = nullptr);

    double cornerRadius() const { return m_cornerRadius; }
    const SpeechIndicatorView& speechView() const { return m_speech; }

    // Applies the view model's pending changes now instead of on the next loop turn.
    void syncWithModel();
    // Draws the whole bubble into bounds, as the window shows it now.
    void paintBubble(QPainter& painter, const QRectF& bounds) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void scheduleSync();
    void refresh();

    IndicatorViewModel& m_viewModel;
    double m_cornerRadius;
    SpeechIndicatorView m_speech;
    QTimer m_frameTimer;
    bool m_syncScheduled = false;
};

} // namespace tavrel
