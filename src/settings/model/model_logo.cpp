#include "settings/model/model_logo.h"

#include "widgets/semantic_colors.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace tavrel {

ModelLogo::ModelLogo(APIKeyProvider provider, QWidget* parent)
    : QWidget(parent), m_provider(provider) {
    setFixedSize(0, 0);
}

void ModelLogo::setProvider(APIKeyProvider provider) {
    if (provider == m_provider)
        return;
    m_provider = provider;
    update();
}

QString ModelLogo::monogram(APIKeyProvider provider) {
    return provider == APIKeyProvider::mistral ? QStringLiteral("M") : QStringLiteral("11");
}

QColor ModelLogo::markColor(APIKeyProvider provider, const QPalette& palette) {
    // ElevenLabs' colour is black and white: the label colour reads in both palettes.
    return provider == APIKeyProvider::mistral ? QColor(0xfa, 0x50, 0x0f)
                                               : palette.color(QPalette::WindowText);
}

void ModelLogo::paintEvent(QPaintEvent*) {
    const qreal side = std::min(width(), height());
    if (side <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF tile(0.5, 0.5, side - 1, side - 1);
    const qreal radius = 0.22 * side;
    QPainterPath shape;
    shape.addRoundedRect(tile, radius, radius);
    painter.fillPath(shape, palette().color(QPalette::Window));
    painter.setPen(QPen(withOpacity(SemanticColors::gray(), 0.25), 1));
    painter.drawPath(shape);

    // The monogram fills the tile inside a padding of a fifth of its side.
    const QRectF mark =
        QRectF(0, 0, side, side).adjusted(0.2 * side, 0.2 * side, -0.2 * side, -0.2 * side);
    QFont font = this->font();
    font.setWeight(QFont::Black);
    font.setPixelSize(100);
    QPainterPath letters;
    letters.addText(0, 0, font, monogram(m_provider));
    const QRectF bounds = letters.boundingRect();
    const qreal scale = std::min(mark.width() / bounds.width(), mark.height() / bounds.height());
    QTransform fit;
    fit.translate(mark.center().x(), mark.center().y());
    fit.scale(scale, scale);
    fit.translate(-bounds.center().x(), -bounds.center().y());
    painter.fillPath(fit.map(letters), markColor(m_provider, palette()));
}

LogoBeside::LogoBeside(APIKeyProvider provider, int spacing, QWidget* content, QWidget* parent)
    : QWidget(parent), m_logo(new ModelLogo(provider, this)), m_content(content) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    row->addWidget(m_logo, 0, Qt::AlignVCenter);
    row->addWidget(content, 0, Qt::AlignVCenter);
    content->installEventFilter(this);
    matchTextHeight();
}

bool LogoBeside::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_content &&
        (event->type() == QEvent::LayoutRequest || event->type() == QEvent::FontChange ||
         event->type() == QEvent::Resize || event->type() == QEvent::Show))
        matchTextHeight();
    return QWidget::eventFilter(watched, event);
}

void LogoBeside::matchTextHeight() {
    const int height = m_content->sizeHint().height();
    if (m_logo->height() != height)
        m_logo->setFixedSize(height, height);
}

} // namespace tavrel
