#pragma once

#include "feedback/sound_effect_kind.h"

#include <QRadioButton>

class QLabel;
class QPushButton;

namespace tavrel {

class CapsuleBadge;
class CuePreviewPlaying;

// One cue kind in the Sounds tab: a radio mark, the kind's title and description, and for every
// kind but none the Start and Stop previews. A click anywhere on the row, or Space, chooses it;
// the row shows as chosen only when the tab says so.
class SoundOptionRow : public QRadioButton {
    Q_OBJECT

public:
    SoundOptionRow(SoundEffectKind kind, CuePreviewPlaying& previews, QWidget* parent = nullptr);

    SoundEffectKind kind() const { return m_kind; }
    bool isSelected() const { return isChecked(); }
    void setSelected(bool selected);

    QString title() const;
    QString description() const;
    bool hasDefaultBadge() const;
    // None for the silent kind.
    QPushButton* startButton() const { return m_start; }
    QPushButton* stopButton() const { return m_stop; }

    void playStartPreview();
    void playStopPreview();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void selectRequested(SoundEffectKind kind);

protected:
    bool hitButton(const QPoint& pos) const override;
    void nextCheckState() override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QPushButton* makePreviewButton(const QString& text, const QString& objectName);
    void applyLook();

    SoundEffectKind m_kind;
    CuePreviewPlaying& m_previews;
    QLabel* m_mark;
    QLabel* m_title;
    CapsuleBadge* m_badge = nullptr;
    QLabel* m_description;
    QPushButton* m_start = nullptr;
    QPushButton* m_stop = nullptr;
};

} // namespace tavrel
