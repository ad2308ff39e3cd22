#pragma once

#include <QWidget>
#include <functional>

class QLineEdit;
class QVariantAnimation;

namespace tavrel {

class FieldNote;

// A one-line label that becomes an editor when clicked (or on Return/Space with the focus).
// Return or focus loss commits the trimmed draft once, unless it is blank or unchanged; Escape
// discards it. The caller stores the committed value and passes it back with setText.
class InlineEditableText : public QWidget {
    Q_OBJECT

public:
    InlineEditableText(const QString& text, const QFont& font, const QString& helpText,
                       QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    bool isEditing() const { return m_isEditing; }
    bool isHovered() const { return m_isHovered; }
    QLineEdit* editor() const { return m_editor; }
    // A draft isTooLong refuses is not committed: the editor stays open with it, and the note
    // shows below the editor while it has the focus. The rule is the store's own, so the
    // editor takes what the store takes.
    void setLimit(std::function<bool(const QString&)> isTooLong, const QString& note);
    // The note while it shows, else nothing.
    FieldNote* limitNote() const;

    void beginEditing();
    void commitEdit();
    void cancelEdit();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void committed(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setHovered(bool hovered);
    void leaveEditor(bool keepFocus);
    bool isOverLimit() const;
    void updateLimitNote();

    QString m_text;
    QString m_helpText;
    bool m_isEditing = false;
    bool m_isHovered = false;
    qreal m_hoverOpacity = 0;
    QLineEdit* m_editor;
    QVariantAnimation* m_hoverAnimation;
    std::function<bool(const QString&)> m_isTooLong;
    QString m_limitText;
    FieldNote* m_limitNote = nullptr;
};

} // namespace tavrel
