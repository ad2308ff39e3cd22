#pragma once

#include <QLabel>
#include <optional>

namespace tavrel {

// A short text on a capsule filled with a colour at an opacity, optionally outlined in it.
class CapsuleBadge : public QLabel {
    Q_OBJECT

public:
    struct Look {
        QColor color;
        qreal fillOpacity = 0;
        std::optional<qreal> strokeOpacity = std::nullopt;
    };

    CapsuleBadge(const QString& text, const Look& look, QWidget* parent = nullptr);

    void setLook(const Look& look);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look m_look;
};

} // namespace tavrel
