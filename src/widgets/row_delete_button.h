#pragma once

#include <QAbstractButton>

namespace tavrel {

// A list row's red "xmark.circle" delete button. While not visible it is transparent and
// disabled but keeps its space, so the row does not shift when it appears. Its accessible name
// is the help text, which is also its tooltip.
class RowDeleteButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit RowDeleteButton(const QString& helpText, bool isVisible = true,
                             QWidget* parent = nullptr);

    bool isShown() const { return m_isShown; }
    void setShown(bool shown);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_isShown;
};

} // namespace tavrel
