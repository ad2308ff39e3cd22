#include "widgets/key_check_indicator.h"

#include "widgets/semantic_colors.h"
#include "widgets/symbols.h"

#include <QPainter>

namespace tavrel {

KeyCheckLook editorCheckLook(APIKeyValidationState state, APIKeyProvider provider) {
    const QString name = displayName(provider);
    switch (state.kind()) {
    case APIKeyValidationState::Kind::checking:
        return {KeyCheckLook::Icon::progress, QStringLiteral("Checking the key with ") + name};
    case APIKeyValidationState::Kind::done:
        if (state.validation() == APIKeyValidation::valid)
            return {KeyCheckLook::Icon::accepted, QStringLiteral("Key accepted by ") + name};
        if (state.validation() == APIKeyValidation::invalid)
            return {KeyCheckLook::Icon::rejected, QStringLiteral("Key rejected by ") + name};
        return {};
    case APIKeyValidationState::Kind::idle:
        return {};
    }
    return {};
}

KeyCheckLook providerRowLook(bool hasKey, std::optional<APIKeyValidationState> health,
                             APIKeyProvider provider) {
    if (!hasKey)
        return {KeyCheckLook::Icon::noKey, {}};
    if (!health || health->kind() != APIKeyValidationState::Kind::done)
        return {KeyCheckLook::Icon::progress, {}};
    if (health->validation() == APIKeyValidation::invalid)
        return {KeyCheckLook::Icon::rejected,
                QStringLiteral("Key rejected by ") + displayName(provider)};
    // An unknown verdict (offline) is not held against the key.
    return {KeyCheckLook::Icon::accepted, {}};
}

KeyCheckIndicator::KeyCheckIndicator(int side, QWidget* parent) : QWidget(parent) {
    setFixedSize(side, side);
    m_spin.setInterval(80);
    connect(&m_spin, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 30) % 360;
        update();
    });
}

void KeyCheckIndicator::setLook(const KeyCheckLook& look) {
    if (look == m_look)
        return;
    m_look = look;
    setToolTip(look.toolTip);
    setAccessibleName(look.toolTip);
    if (look.icon == KeyCheckLook::Icon::progress)
        m_spin.start();
    else
        m_spin.stop();
    update();
}

void KeyCheckIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int side = std::min(width(), height());
    const qreal ratio = devicePixelRatioF();
    const auto drawSymbol = [&](const QString& name, const QColor& color) {
        painter.drawPixmap(0, 0, Symbols::pixmap(name, color, side, ratio));
    };
    switch (m_look.icon) {
    case KeyCheckLook::Icon::none:
        return;
    case KeyCheckLook::Icon::noKey:
        drawSymbol(QStringLiteral("xmark.circle.fill"), SemanticColors(palette()).secondary);
        return;
    case KeyCheckLook::Icon::accepted:
        drawSymbol(QStringLiteral("checkmark.circle.fill"), SemanticColors::green());
        return;
    case KeyCheckLook::Icon::rejected:
        drawSymbol(QStringLiteral("xmark.circle.fill"), SemanticColors::red());
        return;
    case KeyCheckLook::Icon::progress: {
        const QRectF ring = QRectF(0, 0, side, side).adjusted(2, 2, -2, -2);
        painter.setPen(QPen(SemanticColors(palette()).tertiary, 2));
        painter.drawEllipse(ring);
        painter.setPen(QPen(SemanticColors(palette()).secondary, 2, Qt::SolidLine, Qt::RoundCap));
        painter.drawArc(ring, -m_angle * 16, 100 * 16);
        return;
    }
    }
}

} // namespace tavrel
