#include "feedback/instability_effect.h"

#include "feedback/static_noise.h"
#include "platform/motion_preference.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <cmath>
#include <limits>

namespace tavrel {

namespace {

constexpr double dimmedOpacity = 0.55;
constexpr double maxOffset = 1.5;
constexpr double noiseCornerRadius = 12;
constexpr int jitterIntervalMs = 1000 / 14;
constexpr int noiseIntervalMs = 50;
constexpr int fadeFrameMs = 16;

// A small Gaussian blur of the given radius in device pixels, done in place.
void blur(QImage& image, double radius) {
    if (radius <= 0 || image.isNull())
        return;
    const int reach = std::max(1, int(std::ceil(radius * 2)));
    std::vector<double> weights(2 * reach + 1);
    double total = 0;
    for (int i = -reach; i <= reach; ++i)
        total += weights[i + reach] = std::exp(-(i * i) / (2 * radius * radius));
    for (double& weight : weights)
        weight /= total;
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = image.width();
    const int h = image.height();
    const auto pass = [&](bool horizontal) {
        const QImage source = image.copy();
        for (int y = 0; y < h; ++y) {
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < w; ++x) {
                double channel[4] = {0, 0, 0, 0};
                for (int k = -reach; k <= reach; ++k) {
                    const int sx = horizontal ? std::clamp(x + k, 0, w - 1) : x;
                    const int sy = horizontal ? y : std::clamp(y + k, 0, h - 1);
                    const QRgb p = reinterpret_cast<const QRgb*>(source.constScanLine(sy))[sx];
                    const double weight = weights[k + reach];
                    channel[0] += qRed(p) * weight;
                    channel[1] += qGreen(p) * weight;
                    channel[2] += qBlue(p) * weight;
                    channel[3] += qAlpha(p) * weight;
                }
                out[x] = qRgba(int(std::lround(channel[0])), int(std::lround(channel[1])),
                               int(std::lround(channel[2])), int(std::lround(channel[3])));
            }
        }
    };
    pass(true);
    pass(false);
}

} // namespace

InstabilityEffect::InstabilityEffect(Clock& clock, const MotionPreference& motion, QObject* parent)
    : QGraphicsEffect(parent), m_clock(clock), m_motion(motion),
      m_random(QRandomGenerator::global()->generate()) {
    m_jitterTimer.setInterval(jitterIntervalMs);
    m_noiseTimer.setInterval(noiseIntervalMs);
    m_fadeTimer.setInterval(fadeFrameMs);
    connect(&m_jitterTimer, &QTimer::timeout, this, &InstabilityEffect::stepJitter);
    connect(&m_noiseTimer, &QTimer::timeout, this, &InstabilityEffect::stepNoise);
    connect(&m_fadeTimer, &QTimer::timeout, this, [this] {
        update();
        if (!m_opacity.isAnimating(m_clock.now()))
            m_fadeTimer.stop();
    });
}

void InstabilityEffect::setActive(bool active) {
    if (active == m_isActive)
        return;
    m_isActive = active;
    if (active)
        m_reduceMotion = m_motion.prefersReducedMotion();
    m_opacity.animate(active ? dimmedOpacity : 1.0, AnimationCurve::easeInOut(0.2), m_clock.now());
    m_fadeTimer.start();
    refreshTimers();
    update();
}

void InstabilityEffect::refreshTimers() {
    if (moves()) {
        stepJitter();
        stepNoise();
        m_jitterTimer.start();
        m_noiseTimer.start();
    } else {
        m_offset = 0;
        m_jitterTimer.stop();
        m_noiseTimer.stop();
    }
}

void InstabilityEffect::stepJitter() {
    // Uniform over the closed range: 0...2^32-1 mapped onto -1.5...1.5.
    m_offset = double(m_random.generate()) / double(std::numeric_limits<quint32>::max()) *
                   (2 * maxOffset) -
               maxOffset;
    update();
}

void InstabilityEffect::stepNoise() {
    m_noiseSeed = m_random.generate();
    update();
}

QRectF InstabilityEffect::boundingRectFor(const QRectF& rect) const {
    return rect.adjusted(-maxOffset - 2, -2, maxOffset + 2, 2);
}

void InstabilityEffect::draw(QPainter* painter) {
    const double opacity = contentOpacity();
    if (!moves() && opacity >= 1.0) {
        drawSource(painter);
        return;
    }
    painter->save();
    painter->translate(m_offset, 0);
    painter->setOpacity(painter->opacity() * opacity);
    if (moves()) {
        QPoint offset;
        const QPixmap pixmap = sourcePixmap(Qt::DeviceCoordinates, &offset, NoPad);
        QImage image = pixmap.toImage();
        blur(image, blurRadius() * pixmap.devicePixelRatio());
        const QTransform world = painter->worldTransform();
        painter->setWorldTransform(QTransform::fromTranslate(m_offset, 0));
        painter->drawImage(offset, image);
        painter->setWorldTransform(world);
    } else {
        drawSource(painter);
    }
    painter->restore();
    if (!moves())
        return;
    // The static lies over the content, not dimmed with it.
    const QRectF area = sourceBoundingRect();
    painter->save();
    painter->translate(m_offset, 0);
    QPainterPath clip;
    clip.addRoundedRect(area, noiseCornerRadius, noiseCornerRadius);
    painter->setClipPath(clip);
    painter->translate(area.topLeft());
    QRandomGenerator noise(m_noiseSeed);
    StaticNoise::paint(*painter, area.size(), QGuiApplication::palette().color(QPalette::Text),
                       noise);
    painter->restore();
}

} // namespace tavrel
