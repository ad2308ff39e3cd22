#pragma once

#include <QFrame>
#include <optional>

class QLabel;
class QPainter;
class QVBoxLayout;

namespace tavrel {

// The look of every settings card: 12 pt padding, a faint rounded fill and a thin gray border.
struct SectionBoxCardStyle {
    static constexpr int padding = 12;
    static constexpr qreal cornerRadius = 10;

    // Paints the card's background and border in rect.
    static void paint(QPainter& painter, const QRectF& rect, const QPalette& palette);
};

// A card: the caller's content, full width, leading-aligned, in the card style.
class SectionBox : public QFrame {
    Q_OBJECT

public:
    explicit SectionBox(QWidget* parent = nullptr);

    // Where the caller puts the card's content.
    QVBoxLayout* contentLayout() const { return m_content; }

protected:
    void paintEvent(QPaintEvent* event) override;

    QVBoxLayout* m_outer;

private:
    QVBoxLayout* m_content;
};

// A card with a headline title above its content and an optional caption below it, 8 pt apart.
class SectionBoxWithTitle : public SectionBox {
    Q_OBJECT

public:
    explicit SectionBoxWithTitle(const QString& title,
                                 const std::optional<QString>& caption = std::nullopt,
                                 QWidget* parent = nullptr);

    QString title() const;
    void setCaption(const std::optional<QString>& caption);
    std::optional<QString> caption() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyFonts();

    QLabel* m_title;
    QLabel* m_caption;
};

} // namespace tavrel
