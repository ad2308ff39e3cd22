#pragma once

#include "settings/tabs.h"

#include <QAbstractButton>

namespace tavrel {

// One sidebar row: the tab's gradient tile and title, and an orange attention badge whose help
// text is the row's tooltip and accessible description. Checkable: the checked row is the
// selected tab. Space or Return selects it.
class SidebarRow : public QAbstractButton {
    Q_OBJECT

public:
    explicit SidebarRow(Tabs tab, QWidget* parent = nullptr);

    Tabs tab() const { return m_tab; }
    // No help text: no badge.
    void setBadge(const std::optional<QString>& helpText);
    bool hasBadge() const { return m_badgeHelp.has_value(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    Tabs m_tab;
    std::optional<QString> m_badgeHelp;
};

} // namespace tavrel
