#pragma once

#include <QWidget>

namespace tavrel {

// The settings window "main". Closing it only hides it: the application keeps running.
class SettingsWindow : public QWidget {
    Q_OBJECT

public:
    explicit SettingsWindow(QWidget* parent = nullptr);
};

} // namespace tavrel
