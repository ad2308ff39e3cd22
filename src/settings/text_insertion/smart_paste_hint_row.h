#pragma once

#include "insertion/smart_paste_hint.h"

#include <QWidget>
#include <functional>

class QLabel;
class QToolButton;

namespace tavrel {

// A warning that smart paste reads poorly at one place, with how to fix it and a button that
// dismisses it for good.
class SmartPasteHintRow : public QWidget {
    Q_OBJECT

public:
    SmartPasteHintRow(const SmartPasteHint& hint, std::function<void()> dismiss,
                      QWidget* parent = nullptr);

    const SmartPasteHint& hint() const { return m_hint; }
    QString title() const;
    QToolButton* dismissButton() const { return m_dismiss; }

    static QString titleFor(const SmartPasteHint& hint);
    static QString explanation();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyLook();

    SmartPasteHint m_hint;
    QLabel* m_symbol;
    QLabel* m_title;
    QLabel* m_explanation;
    QToolButton* m_dismiss;
};

} // namespace tavrel
