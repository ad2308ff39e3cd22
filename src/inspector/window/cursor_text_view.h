#pragma once

#include <QLabel>
#include <optional>

namespace tavrel {

// The two text runs around the cursor mark, as the inspector shows them: at most the last 240
// characters before the cursor and the first 80 after it, with line feeds, tabs and no-break
// spaces made visible.
struct CursorTextRuns {
    QString before;
    QString after;

    static constexpr qsizetype beforeLimit = 240;
    static constexpr qsizetype afterLimit = 80;

    static CursorTextRuns of(const QString& before, const std::optional<QString>& after);

    bool operator==(const CursorTextRuns&) const = default;
};

// A line feed becomes U+21B5 followed by the line feed, a tab U+21E5, a no-break space U+237D.
QString withVisibleWhitespace(const QString& text);

// Text before and after the cursor with a red cursor mark between them, selectable.
class CursorTextView : public QLabel {
    Q_OBJECT

public:
    CursorTextView(const QString& before, const std::optional<QString>& after,
                   QWidget* parent = nullptr);

    const CursorTextRuns& runs() const { return m_runs; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CursorTextRuns m_runs;
};

} // namespace tavrel
