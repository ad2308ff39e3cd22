#include "feedback/instability_effect.h"
#include "feedback/static_noise.h"
#include "support/platform/in_memory_motion_preference.h"
#include "support/platform/manual_clock.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWidget>

using namespace tavrel;
using namespace std::chrono_literals;

namespace {

// A plain white surface to put the effect on.
class Surface final : public QWidget {
public:
    Surface() { resize(100, 60); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::white); }
};

struct Fixture {
    ManualClock clock;
    InMemoryMotionPreference motion;
    Surface surface;
    InstabilityEffect* effect = new InstabilityEffect(clock, motion);

    Fixture() { surface.setGraphicsEffect(effect); }

    QImage picture() {
        QImage image(surface.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        surface.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }
};

} // namespace

class TestInstabilityEffect : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void inactiveLeavesTheContentAlone() {
        Fixture fixture;
        QCOMPARE(fixture.effect->contentOpacity(), 1.0);
        QCOMPARE(fixture.effect->blurRadius(), 0.0);
        QCOMPARE(fixture.effect->horizontalOffset(), 0.0);
        QVERIFY(!fixture.effect->isJittering());
        QVERIFY(!fixture.effect->isFlickering());
        QCOMPARE(fixture.picture().pixelColor(50, 30), QColor(Qt::white));
    }

    void reducedMotionOnlyDims() {
        Fixture fixture;
        fixture.motion.reduceMotion = true;
        fixture.effect->setActive(true);
        QVERIFY(fixture.effect->reduceMotion());
        QVERIFY(!fixture.effect->moves());
        fixture.clock.advance(200ms);
        QCOMPARE(fixture.effect->contentOpacity(), 0.55);
        QCOMPARE(fixture.effect->blurRadius(), 0.0);
        QCOMPARE(fixture.effect->horizontalOffset(), 0.0);
        QVERIFY(!fixture.effect->isJittering());
        QVERIFY(!fixture.effect->isFlickering());
        const QColor dimmed = fixture.picture().pixelColor(50, 30);
        QVERIFY(std::abs(dimmed.alphaF() - 0.55) < 0.01);
    }

    void withMotionItJittersBlursAndFlickers() {
        Fixture fixture;
        fixture.effect->setActive(true);
        QVERIFY(fixture.effect->moves());
        QCOMPARE(fixture.effect->blurRadius(), 0.7);
        QVERIFY(fixture.effect->isJittering());
        QVERIFY(fixture.effect->isFlickering());
        QSet<double> offsets;
        for (int i = 0; i < 200; ++i) {
            fixture.effect->stepJitter();
            const double offset = fixture.effect->horizontalOffset();
            QVERIFY(offset >= -1.5 && offset <= 1.5);
            offsets.insert(offset);
        }
        QVERIFY(offsets.size() > 100);
        fixture.clock.advance(1s);
        fixture.effect->stepNoise();
        const QImage picture = fixture.picture();
        QVERIFY(picture.pixelColor(50, 30).alphaF() < 0.7);
    }

    void switchingOffFadesBackAndStopsTheTimers() {
        Fixture fixture;
        fixture.effect->setActive(true);
        fixture.clock.advance(1s);
        fixture.effect->setActive(false);
        QVERIFY(!fixture.effect->isJittering());
        QVERIFY(!fixture.effect->isFlickering());
        QCOMPARE(fixture.effect->horizontalOffset(), 0.0);
        fixture.clock.advance(100ms);
        const double midway = fixture.effect->contentOpacity();
        QVERIFY(midway > 0.6 && midway < 0.95);
        fixture.clock.advance(100ms);
        QCOMPARE(fixture.effect->contentOpacity(), 1.0);
    }

    void theMotionSettingIsReadWhenTheEffectStarts() {
        Fixture fixture;
        fixture.motion.reduceMotion = true;
        fixture.effect->setActive(true);
        fixture.effect->setActive(false);
        fixture.motion.reduceMotion = false;
        fixture.effect->setActive(true);
        QVERIFY(fixture.effect->moves());
    }

    void staticHasOneDotPer160SquarePoints_data() {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<int>("dots");
        QTest::newRow("smaller than one dot") << QSizeF(10, 15.9) << 0;
        QTest::newRow("exactly one") << QSizeF(16, 10) << 1;
        QTest::newRow("rounded down") << QSizeF(100, 50) << 31;
        QTest::newRow("empty") << QSizeF(0, 50) << 0;
        QTest::newRow("negative") << QSizeF(-10, -50) << 0;
    }

    void staticHasOneDotPer160SquarePoints() {
        QFETCH(QSizeF, size);
        QFETCH(int, dots);
        QCOMPARE(StaticNoise::dotCount(size), dots);
    }

    void staticDrawsNothingOnATinyArea() {
        QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        QRandomGenerator random(7);
        StaticNoise::paint(painter, QSizeF(12, 12), Qt::black, random);
        painter.end();
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                QCOMPARE(image.pixelColor(x, y).alpha(), 0);
    }
};

QTEST_MAIN(TestInstabilityEffect)
#include "tst_instability_effect.moc"
