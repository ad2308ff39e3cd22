#pragma once

#include <QWidget>

class QLabel;

namespace tavrel {

class ProminentButton;

// One red banner row: a symbol, a title with its message, and the button that grants the
// permission again.
class PermissionRegressionRow : public QWidget {
    Q_OBJECT

public:
    PermissionRegressionRow(const QString& icon, const QString& title, const QString& message,
                            const QString& actionTitle, QWidget* parent = nullptr);

    QString title() const;
    ProminentButton* actionButton() const { return m_button; }

Q_SIGNALS:
    void actionTriggered();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyStyle();

    QString m_icon;
    QLabel* m_symbol;
    QLabel* m_title;
    QLabel* m_message;
    ProminentButton* m_button;
};

} // namespace tavrel
