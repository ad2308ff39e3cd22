#pragma once

#include "insertion/cursor_context_method.h"
#include "insertion/cursor_context_resolution.h"
#include "insertion/cursor_reading.h"

#include <QWidget>
#include <optional>

namespace tavrel {

class Badge;

// One reading method: its name and role badge, its summary, what it read around the cursor with
// the context it gives, and what pasting the sample gives with it.
class MethodRow : public QWidget {
    Q_OBJECT

public:
    // The part the method plays in the resolution a real paste makes.
    enum class Role { used, fallback, unused };

    MethodRow(CursorContextMethod method, const std::optional<CursorReading>& reading, Role role,
              const std::optional<QString>& result, QWidget* parent = nullptr);

    CursorContextMethod method() const { return m_method; }
    Role role() const { return m_role; }
    // "USED WHEN PASTING", "FALLBACK", or nothing.
    static std::optional<QString> badgeText(Role role);
    static QString notSupportedText();

private:
    void addReading(const CursorReading& reading, const std::optional<QString>& result);

    CursorContextMethod m_method;
    Role m_role;
};

// Used: the method that gave the reading; fallback: another method the rule lists; else unused.
MethodRow::Role methodRole(CursorContextMethod method, const CursorContextResolution& resolution);

} // namespace tavrel
