#pragma once

#include <QVariantAnimation>
#include <QWidget>

namespace tavrel {

// A small red dot that pulses while a shortcut row records.
class ShortcutRecordingIndicator : public QWidget {
    Q_OBJECT

public:
    static constexpr int side = 8;

    explicit ShortcutRecordingIndicator(QWidget* parent = nullptr);

    QSize sizeHint() const override { return QSize(side, side); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // 0 (small, faint) to 1 (full), eased both ways.
    qreal pulse() const;

    QVariantAnimation m_animation;
};

} // namespace tavrel
