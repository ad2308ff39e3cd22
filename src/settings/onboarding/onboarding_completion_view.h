#pragma once

#include "shortcuts/shortcut.h"

#include <QDialog>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace tavrel {

class ProminentButton;

// The completion texts, with **bold** spans; the third only when the toggle shortcut is on, and
// a last one naming the shortcuts that could not be registered (shortcutProblem, when not empty).
QStringList completionTexts(const std::optional<Shortcut>& toggleRecordingShortcut,
                            const QString& shortcutProblem = {});
// A text with **bold** spans as escaped rich text.
QString boldMarkupToHtml(const QString& text);

// The window-modal sheet that ends onboarding. It has no close button and ignores Escape;
// "Continue" is the default button, so Return presses it.
class OnboardingCompletionView : public QDialog {
    Q_OBJECT

public:
    explicit OnboardingCompletionView(QWidget* parent = nullptr);

    void setTexts(const QStringList& texts);
    QStringList texts() const;
    ProminentButton* continueButton() const { return m_continue; }

    // Escape and the window manager's close do nothing: only "Continue" ends the sheet.
    void reject() override;

Q_SIGNALS:
    void continueRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QVBoxLayout* m_texts;
    QList<QLabel*> m_textLabels;
    ProminentButton* m_continue;
};

} // namespace tavrel
