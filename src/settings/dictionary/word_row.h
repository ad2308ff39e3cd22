#pragma once

#include <QAbstractButton>
#include <QFrame>
#include <optional>

namespace tavrel {

class InlineEditableText;
class RowDeleteButton;

// "Words are up to 50 characters.": the line beside a field holding a longer word.
QString wordLimitText();

// The orange triangle of a word the selected model ignores; a click shows why.
class IgnoredWordWarning : public QAbstractButton {
    Q_OBJECT

public:
    explicit IgnoredWordWarning(const QString& reason, QWidget* parent = nullptr);

    QString reason() const { return m_reason; }
    void setReason(const QString& reason);
    bool isReasonPresented() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void presentReason();

    QString m_reason;
    QWidget* m_popover = nullptr;
};

// One dictionary word, renamed in place; the delete button shows while the pointer is over
// the row (or focus is inside it), "Remove" is in its context menu. A list shows another word
// or reason in the same row with setWord and setIgnoredReason; an open edit stays.
class WordRow : public QFrame {
    Q_OBJECT

public:
    explicit WordRow(QWidget* parent = nullptr);
    ~WordRow() override;

    QString word() const { return m_word; }
    void setWord(const QString& word);
    void setIgnoredReason(const std::optional<QString>& reason);
    InlineEditableText* wordText() const { return m_text; }
    // The warning while the selected model ignores the word, else nothing.
    IgnoredWordWarning* warning() const { return m_warning->isHidden() ? nullptr : m_warning; }
    RowDeleteButton* deleteButton() const { return m_delete; }
    QAction* removeAction() const { return m_removeAction; }
    void setHovered(bool hovered);

Q_SIGNALS:
    void rename(const QString& word, const QString& newWord);
    void remove(const QString& word);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QString m_word;
    InlineEditableText* m_text;
    IgnoredWordWarning* m_warning;
    RowDeleteButton* m_delete;
    QAction* m_removeAction;
    QMetaObject::Connection m_focusFollower;
};

} // namespace tavrel
