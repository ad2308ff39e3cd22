#pragma once

#include <QLabel>

namespace tavrel {

// One line of plain text cut to the width it gets, at the tail or in the middle; the whole text
// stays its accessible name and tooltip.
class SingleLineLabel : public QLabel {
    Q_OBJECT

public:
    explicit SingleLineLabel(Qt::TextElideMode mode, QWidget* parent = nullptr);

    void setFullText(const QString& text);
    const QString& fullText() const { return m_fullText; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();

    Qt::TextElideMode m_mode;
    QString m_fullText;
};

} // namespace tavrel
