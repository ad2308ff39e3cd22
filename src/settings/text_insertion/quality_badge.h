#pragma once

#include "insertion/cursor_context_report.h"

#include <QWidget>

namespace tavrel {

// How well the last paste at a place read the text before the cursor: a coloured symbol and a
// word, with an explanation as its help text.
class QualityBadge : public QWidget {
    Q_OBJECT

public:
    explicit QualityBadge(CursorContextReport::Quality quality, QWidget* parent = nullptr);

    CursorContextReport::Quality quality() const { return m_quality; }
    QString title() const;

    static QString titleFor(CursorContextReport::Quality quality);
    static QString symbolFor(CursorContextReport::Quality quality);
    static QString helpTextFor(CursorContextReport::Quality quality);
    // Green, orange, or the palette's secondary colour.
    static QColor colorFor(CursorContextReport::Quality quality, const QPalette& palette);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont captionFont() const;

    CursorContextReport::Quality m_quality;
};

} // namespace tavrel
