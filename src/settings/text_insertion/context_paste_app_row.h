#pragma once

#include "insertion/context_paste_app.h"

#include <QImage>
#include <QLocale>
#include <QWidget>

class QLabel;

namespace tavrel {

class QualityBadge;

// One place of the paste history: its application's icon, its name (the web site when there is
// one), a summary of its pastes and a badge for the last paste's quality.
class ContextPasteAppRow : public QWidget {
    Q_OBJECT

public:
    static constexpr int iconSide = 22;

    explicit ContextPasteAppRow(const ContextPasteApp& app, QWidget* parent = nullptr);

    const ContextPasteApp& app() const { return m_app; }
    QString name() const;
    QString summaryText() const;
    QualityBadge* badge() const { return m_badge; }
    // The application's icon; a null image shows our own stand-in.
    void setIcon(const QImage& icon);
    bool showsApplicationIcon() const { return !m_icon.isNull(); }

    // "in <application>" for a web site, the paste count (with how many read fully when not
    // all), and when the last paste was, joined by " · ".
    static QString summary(const ContextPasteApp& app, const QDateTime& now,
                           const QLocale& locale = QLocale());
    static QString nameFor(const ContextPasteApp& app);

protected:
    void changeEvent(QEvent* event) override;

private:
    void showIcon();

    ContextPasteApp m_app;
    QImage m_icon;
    QLabel* m_iconLabel;
    QLabel* m_name;
    QLabel* m_summary;
    QualityBadge* m_badge;
};

} // namespace tavrel
