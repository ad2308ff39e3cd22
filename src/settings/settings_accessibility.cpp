#include "settings/settings_accessibility.h"

#include "settings/inline_editable_text.h"
#include "settings/sidebar_row.h"
#include "settings/sound_option_row.h"

#include <QAccessibleWidget>

namespace tavrel {

namespace {

// A sidebar row: a page tab, selected while its tab is shown; pressing it selects the tab.
class SidebarRowAccessible : public QAccessibleWidget {
public:
    explicit SidebarRowAccessible(SidebarRow* row) : QAccessibleWidget(row, QAccessible::PageTab) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectable = true;
        state.selected = row()->isChecked();
        return state;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return row()->text();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action == pressAction())
            row()->click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    SidebarRow* row() const { return static_cast<SidebarRow*>(widget()); }
};

// An editable label: a button whose press opens the editor.
class InlineEditableTextAccessible : public QAccessibleWidget {
public:
    explicit InlineEditableTextAccessible(InlineEditableText* text)
        : QAccessibleWidget(text, QAccessible::Button) {}

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action == pressAction())
            static_cast<InlineEditableText*>(widget())->beginEditing();
        else
            QAccessibleWidget::doAction(action);
    }
};

// A cue row: a radio item, checked while its kind is the chosen one; pressing it chooses the kind
// the way a click does (the stock radio action would only flip the mark).
class SoundOptionRowAccessible : public QAccessibleWidget {
public:
    explicit SoundOptionRowAccessible(SoundOptionRow* row)
        : QAccessibleWidget(row, QAccessible::RadioButton) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = row()->isSelected();
        return state;
    }

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action == pressAction() || action == toggleAction())
            row()->click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    SoundOptionRow* row() const { return static_cast<SoundOptionRow*>(widget()); }
};

QAccessibleInterface* settingsAccessible(const QString&, QObject* object) {
    if (auto* row = qobject_cast<SidebarRow*>(object))
        return new SidebarRowAccessible(row);
    if (auto* text = qobject_cast<InlineEditableText*>(object))
        return new InlineEditableTextAccessible(text);
    if (auto* row = qobject_cast<SoundOptionRow*>(object))
        return new SoundOptionRowAccessible(row);
    return nullptr;
}

} // namespace

void installSettingsAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(&settingsAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace tavrel
