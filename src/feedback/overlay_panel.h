#pragma once

#include <QWidget>
#include <functional>

namespace tavrel {

// A frameless floating window above the others that never takes the focus from the application
// being dictated into and lets clicks through.
class OverlayPanel final : public QWidget {
    Q_OBJECT

public:
    explicit OverlayPanel(const QSize& size);

    bool allowsKey() const { return m_allowsKey; }
    // Whether the panel may take the keyboard focus.
    void setAllowsKey(bool allows);
    bool ignoresMouseEvents() const;
    void setIgnoresMouseEvents(bool ignores);

    // Brings the panel to the front without activating it.
    void orderFrontRegardless();
    void orderOut();

    // Runs after the panel has lost the keyboard focus.
    std::function<void()> onResignKey;

protected:
    bool event(QEvent* event) override;

private:
    void setFlag(Qt::WindowType flag, bool on);

    bool m_allowsKey = false;
};

} // namespace tavrel
