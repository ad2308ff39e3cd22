#pragma once

#include "widgets/section_box.h"

#include <QList>
#include <functional>

class QCheckBox;
class QPushButton;

namespace tavrel {

class Clock;
class ContextPasteAnimation;
class MotionPreference;
class SettingsStore;
class SmartPasteHintRow;

// The "Match surrounding text" card: the smart-paste demo, its toggle, the inspector's button
// and, while smart paste is on, a row per hint the user has not dismissed.
class MatchSurroundingTextCard : public SectionBoxWithTitle {
    Q_OBJECT

public:
    // openInspector: opens the paste context inspector; while empty the button stays disabled.
    MatchSurroundingTextCard(SettingsStore& userDefaults, Clock& clock,
                             const MotionPreference& motion, std::function<void()> openInspector,
                             QWidget* parent = nullptr);

    ContextPasteAnimation* animation() const { return m_animation; }
    QCheckBox* toggle() const { return m_toggle; }
    QPushButton* inspectButton() const { return m_inspect; }
    // The rows shown, without those on their way out.
    QList<SmartPasteHintRow*> hintRows() const;

private:
    void showToggle();
    // animated: rows come and go over 0.2 s, unless the desktop asks for reduced motion.
    void showHints(bool animated);
    void removeRow(SmartPasteHintRow* row, bool animated);
    void growRow(SmartPasteHintRow* row);

    SettingsStore& m_userDefaults;
    const MotionPreference& m_motion;
    ContextPasteAnimation* m_animation;
    QCheckBox* m_toggle;
    QPushButton* m_inspect;
    QWidget* m_hints;
};

} // namespace tavrel
