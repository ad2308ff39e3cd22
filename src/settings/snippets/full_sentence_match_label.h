#pragma once

#include <QAbstractButton>
#include <QFrame>

namespace tavrel {

// The explainer of full match: a headline, a line of text and two use-case cards.
class FullSentenceMatchTooltipView : public QFrame {
    Q_OBJECT

public:
    explicit FullSentenceMatchTooltipView(QWidget* parent = nullptr);
};

// The words "Full match" beside the add row's checkbox, a button of their own: a click opens
// the explainer below them and leaves the checkbox alone.
class FullSentenceMatchLabel : public QAbstractButton {
    Q_OBJECT

public:
    explicit FullSentenceMatchLabel(QWidget* parent = nullptr);

    bool isTooltipPresented() const;
    // The open explainer, or null.
    QWidget* tooltip() const { return m_popover; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void presentTooltip();

    bool m_isHovered = false;
    QWidget* m_popover = nullptr;
};

} // namespace tavrel
