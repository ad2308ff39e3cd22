#pragma once

#include <QWidget>

namespace tavrel {

struct SettingsEnvironment;

// The settings window "main": onboarding or the tabs. Closing it only hides it: the application
// keeps running.
class SettingsWindow : public QWidget {
    Q_OBJECT

public:
    explicit SettingsWindow(SettingsEnvironment& environment, QWidget* parent = nullptr);

private:
    void dismissSheets();
};

} // namespace tavrel
