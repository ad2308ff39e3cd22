#pragma once

#include <QWidget>

class QVBoxLayout;

namespace tavrel {

// A settings tab: a vertical stack of cards with the default padding on the leading, trailing
// and bottom edges and none on top.
class SettingsTabPage : public QWidget {
    Q_OBJECT

public:
    explicit SettingsTabPage(QWidget* parent = nullptr);

    // Cards go here, top to bottom.
    QVBoxLayout* cards() const { return m_cards; }

protected:
    // The page takes the whole height of the window, for a card that grows with it (a list);
    // by default the cards keep their own height at the top.
    void fillHeight();

private:
    QVBoxLayout* m_cards;
};

} // namespace tavrel
