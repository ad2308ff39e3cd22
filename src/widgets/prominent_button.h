#pragma once

#include <QPushButton>

namespace tavrel {

// A prominent (accent-filled) push button in the regular or large control size. Return and
// Space press it when it has the focus.
class ProminentButton : public QPushButton {
    Q_OBJECT

public:
    enum class ControlSize { regular, large };

    explicit ProminentButton(const QString& text, ControlSize size = ControlSize::regular,
                             QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ControlSize m_size;
};

} // namespace tavrel
