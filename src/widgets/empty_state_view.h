#pragma once

#include <QWidget>

class QLabel;

namespace tavrel {

// The standard empty state: a large symbol, a title and a description, centred between two
// flexible spaces at the full width.
class EmptyStateView : public QWidget {
    Q_OBJECT

public:
    EmptyStateView(const QString& title, const QString& systemImage, const QString& description,
                   QWidget* parent = nullptr);

    QString title() const;
    QString description() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyLook();

    QString m_systemImage;
    QLabel* m_symbol;
    QLabel* m_title;
    QLabel* m_description;
};

} // namespace tavrel
