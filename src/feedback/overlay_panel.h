#pragma once

#include <QPainterPath>
#include <QWidget>
#include <functional>

namespace tavrel {

class CompositingManager;

// A frameless floating window above the others, on every workspace, that never takes the focus
// from the application being dictated into and lets clicks through. It shows a rounded outline:
// with a compositor the window is translucent around it and carries its soft shadow; without one
// the window takes the outline's shape, since its transparent parts would show black.
class OverlayPanel final : public QWidget {
    Q_OBJECT

public:
    using Outline = std::function<QPainterPath(const QRectF& bounds)>;

    OverlayPanel(const QSize& size, CompositingManager& compositing);

    bool allowsKey() const { return m_allowsKey; }
    // Whether the panel may take the keyboard focus.
    void setAllowsKey(bool allows);
    bool ignoresMouseEvents() const;
    void setIgnoresMouseEvents(bool ignores);

    // Where the panel's content lies on the desktop; the window reaches beyond it by the room
    // its shadow takes.
    QRect frame() const;
    void setFrame(const QRect& frame);
    // The room around the frame, on every side.
    int shadowMargin() const { return m_shadowMargin; }
    void setOutline(Outline outline);

    // Brings the panel to the front without activating it.
    void orderFrontRegardless();
    void orderOut();

    // Runs after the panel has lost the keyboard focus.
    std::function<void()> onResignKey;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setFlag(Qt::WindowType flag, bool on);
    void followCompositing(bool running);
    void updateShape();
    void paintShadow(QPainter& painter) const;

    bool m_allowsKey = false;
    bool m_compositing = false;
    int m_shadowMargin = 0;
    Outline m_outline;
};

} // namespace tavrel
