#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QStringList>

namespace tavrel {

// Registers, once per widget type, how screen readers see a painted control: Accessible is
// built from a Widget* for every object of that type. Safe to call often.
template <typename Widget, typename Accessible> void installAccessibleFactory() {
    static const bool installed = [] {
        QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
            if (auto* widget = qobject_cast<Widget*>(object))
                return new Accessible(widget);
            return nullptr;
        });
        return true;
    }();
    Q_UNUSED(installed);
}

// A painted control that a screen reader presses: the press action comes first and runs press().
class PressableAccessibleWidget : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action == pressAction())
            press();
        else
            QAccessibleWidget::doAction(action);
    }

protected:
    virtual void press() = 0;
};

} // namespace tavrel
