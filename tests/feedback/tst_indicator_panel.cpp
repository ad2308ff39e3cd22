#include "feedback/indicator_bubble_sizing.h"
#include "feedback/indicator_bubble_view.h"
#include "feedback/indicator_panel_controller.h"
#include "feedback/indicator_screen.h"
#include "feedback/overlay_panel.h"
#include "support/platform/in_memory_active_window_locator.h"
#include "support/platform/in_memory_compositing_manager.h"
#include "support/platform/manual_clock.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <limits>

using namespace tavrel;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(std::optional<QRect>)
Q_DECLARE_METATYPE(std::optional<QPoint>)

namespace {

struct Indicator {
    ManualClock clock;
    InMemoryActiveWindowLocator locator;
    InMemoryCompositingManager compositing;
    IndicatorPanelController controller{clock, locator, compositing};

    OverlayPanel& panel() { return controller.indicatorController().panel(); }
    IndicatorViewModel& model() { return controller.indicatorController().viewModel(); }
    QRect screenArea() const { return QGuiApplication::primaryScreen()->availableGeometry(); }
};

} // namespace

class TestIndicatorPanel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void levelIsClampedAndNeverShowsThePanel_data() {
        QTest::addColumn<float>("level");
        QTest::addColumn<double>("shown");
        QTest::newRow("above one") << 1.5f << 1.0;
        QTest::newRow("below zero") << -0.3f << 0.0;
        QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << 0.0;
        QTest::newRow("inside") << 0.25f << 0.25;
        QTest::newRow("infinite") << std::numeric_limits<float>::infinity() << 1.0;
    }

    void levelIsClampedAndNeverShowsThePanel() {
        QFETCH(float, level);
        QFETCH(double, shown);
        Indicator indicator;
        indicator.controller.updateLevel(level);
        QCOMPARE(indicator.model().bubbleContent(), IndicatorBubbleContent::listening(shown));
        QVERIFY(!indicator.panel().isVisible());
    }

    void levelUpdatesLeaveAShownPanelWhereItIs() {
        Indicator indicator;
        indicator.controller.showListening();
        const QRect frame = indicator.panel().geometry();
        indicator.controller.updateLevel(0.6f);
        QCOMPARE(indicator.panel().geometry(), frame);
        QVERIFY(!indicator.controller.indicatorController().frameAnimationTarget());
    }

    void anEqualValueNotifiesNobody() {
        IndicatorViewModel model;
        QSignalSpy content(&model, &IndicatorViewModel::bubbleContentChanged);
        QSignalSpy appearance(&model, &IndicatorViewModel::shouldAnimateAppearanceChanged);
        model.setBubbleContent(IndicatorBubbleContent::status(QString()));
        model.setShouldAnimateAppearance(false);
        QCOMPARE(content.size(), 0);
        QCOMPARE(appearance.size(), 0);
        model.setBubbleContent(IndicatorBubbleContent::listening(0.5));
        model.setBubbleContent(IndicatorBubbleContent::listening(0.5));
        model.setBubbleContent(IndicatorBubbleContent::listening(0.6));
        QCOMPARE(content.size(), 2);
    }

    void bubbleSizeFollowsTheContent_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QSizeF>("size");
        QTest::newRow("processing") << "Processing" << QSizeF(55, 22.5);
        QTest::newRow("pasted padded") << "  Pasted \n" << QSizeF(55, 22.5);
        QTest::newRow("cancel") << "cancel" << QSizeF(55, 22.5);
        QTest::newRow("no speech") << "NoSpeech" << QSizeF(55, 22.5);
        QTest::newRow("short text") << "Hi" << QSizeF(176, 58);
    }

    void bubbleSizeFollowsTheContent() {
        QFETCH(QString, message);
        QFETCH(QSizeF, size);
        QCOMPARE(bubbleSize(IndicatorBubbleContent::status(message)), size);
    }

    void textBubblesStayWithinTheirBounds() {
        const QSizeF longest = statusBubbleSize(
            QString(2000, QLatin1Char('w')) + QStringLiteral(" and many more words").repeated(40));
        QCOMPARE(longest, QSizeF(300, 112));
        const QSizeF medium = statusBubbleSize(
            QStringLiteral("Paste failed (check Accessibility) because nothing had the focus"));
        QVERIFY(medium.width() > 176 && medium.width() <= 300);
        QVERIFY(medium.height() >= 58 && medium.height() <= 112);
        QCOMPARE(bubbleSize(IndicatorBubbleContent::listening(1)), QSizeF(55, 22.5));
        QCOMPARE(bubbleSize(IndicatorBubbleContent::preparing()), QSizeF(55, 22.5));
    }

    void bubbleFrameSitsBelowTheTopOfTheVisibleFrame() {
        const auto content = IndicatorBubbleContent::status(QStringLiteral("Hi"));
        QCOMPARE(bubbleFrame(content, QRectF(100, 30, 1000, 700)), QRectF(512, 50, 176, 58));
        QCOMPARE(bubbleFrame(content, std::nullopt), QRectF(0, 0, 176, 58));
    }

    void placementPicksTheScreenOfTheActiveWindow_data() {
        QTest::addColumn<std::optional<QRect>>("active");
        QTest::addColumn<std::optional<QPoint>>("cursor");
        QTest::addColumn<QRect>("frame");
        const QRect leftArea(0, 32, 1920, 1048);
        const QRect rightArea(1920, 0, 1280, 1024);
        QTest::newRow("active on the right") << std::optional<QRect>(QRect(2000, 100, 600, 400))
                                             << std::optional<QPoint>(QPoint(10, 10)) << rightArea;
        QTest::newRow("active mostly on the left")
            << std::optional<QRect>(QRect(1500, 100, 600, 400)) << std::optional<QPoint>()
            << leftArea;
        QTest::newRow("no active window: cursor")
            << std::optional<QRect>() << std::optional<QPoint>(QPoint(2500, 500)) << rightArea;
        QTest::newRow("active window off screen: cursor")
            << std::optional<QRect>(QRect(-900, -900, 100, 100))
            << std::optional<QPoint>(QPoint(2500, 500)) << rightArea;
        QTest::newRow("nothing known: primary")
            << std::optional<QRect>() << std::optional<QPoint>(QPoint(-5, -5)) << leftArea;
    }

    void placementPicksTheScreenOfTheActiveWindow() {
        QFETCH(std::optional<QRect>, active);
        QFETCH(std::optional<QPoint>, cursor);
        QFETCH(QRect, frame);
        const QList<ScreenArea> screens{
            {QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1024), false},
            {QRect(0, 0, 1920, 1080), QRect(0, 32, 1920, 1048), true}};
        QCOMPARE(visibleFrameForPlacement(screens, active, cursor), std::optional<QRect>(frame));
        QCOMPARE(visibleFrameForPlacement({}, active, cursor), std::optional<QRect>());
    }

    void thePanelIsCentredAtTheTopOfTheScreen() {
        Indicator indicator;
        indicator.locator.frame = indicator.screenArea().adjusted(50, 50, -50, -50);
        indicator.controller.showStatus(QStringLiteral("Hi"), std::nullopt);
        const QRect area = indicator.screenArea();
        const QRect frame = indicator.panel().geometry();
        QCOMPARE(frame.size(), QSize(176, 58));
        QCOMPARE(frame.top(), area.top() + 20);
        QCOMPARE(frame.center().x(), area.center().x());
    }

    // The offscreen platform activates every window it shows, whatever its flags, so the focus
    // itself is proven against a real X server; here the window asks for the right behaviour.
    void thePanelAsksNeverToTakeFocusNorInput() {
        Indicator indicator;
        indicator.controller.showPreparing();
        indicator.controller.showStatus(QStringLiteral("Processing"), std::nullopt);
        OverlayPanel& panel = indicator.panel();
        QVERIFY(panel.isVisible());
        const Qt::WindowFlags flags = panel.windowHandle()->flags();
        for (Qt::WindowType flag :
             {Qt::WindowDoesNotAcceptFocus, Qt::WindowTransparentForInput, Qt::FramelessWindowHint,
              Qt::WindowStaysOnTopHint, Qt::BypassWindowManagerHint})
            QVERIFY(flags.testFlag(flag));
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
        QVERIFY(panel.testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY(panel.testAttribute(Qt::WA_TranslucentBackground));
        QCOMPARE(panel.focusPolicy(), Qt::NoFocus);
        QVERIFY(!panel.allowsKey());
        QVERIFY(panel.ignoresMouseEvents());
        QCOMPARE(panel.windowOpacity(), 1.0);
    }

    void withoutACompositorThePanelTakesTheBubblesShape_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QSize>("size");
        QTest::newRow("pill") << QStringLiteral("Processing") << QSize(55, 23);
        QTest::newRow("card") << QStringLiteral("Hi") << QSize(176, 58);
    }

    void withoutACompositorThePanelTakesTheBubblesShape() {
        QFETCH(QString, message);
        QFETCH(QSize, size);
        Indicator indicator;
        indicator.controller.showStatus(message, std::nullopt);
        OverlayPanel& panel = indicator.panel();
        QCOMPARE(panel.geometry(), panel.frame());
        QCOMPARE(panel.size(), size);
        const QRegion shape = panel.mask();
        QCOMPARE(shape.boundingRect(), QRect(QPoint(), size));
        const int right = size.width() - 1;
        const int bottom = size.height() - 1;
        for (QPoint corner : {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom),
                              QPoint(right, bottom), QPoint(2, 2), QPoint(right - 2, bottom - 2)})
            QVERIFY2(!shape.contains(corner),
                     qPrintable(QStringLiteral("corner %1,%2").arg(corner.x()).arg(corner.y())));
        for (QPoint inside : {QPoint(size.width() / 2, 0), QPoint(size.width() / 2, bottom),
                              QPoint(0, size.height() / 2), QPoint(right, size.height() / 2)})
            QVERIFY(shape.contains(inside));
        // No shadow: it would be cut away, and show black where it stays.
        const QImage painted = panel.grab().toImage();
        QCOMPARE(painted.pixelColor(0, 0).alpha(), 0);
        QCOMPARE(painted.pixelColor(size.width() / 2, size.height() / 2), QColor(Qt::black));
    }

    void theShapeFollowsTheBubbleAsItResizes() {
        Indicator indicator;
        indicator.controller.showStatus(QStringLiteral("Processing"), std::nullopt);
        indicator.controller.showStatus(QStringLiteral("No recording to retry"), std::nullopt);
        auto& bubble = indicator.controller.indicatorController();
        for (auto step : {60ms, 60ms, 200ms}) {
            indicator.clock.advance(step);
            bubble.stepFrameAnimation();
            const QSize size = indicator.panel().size();
            QCOMPARE(indicator.panel().mask().boundingRect(), QRect(QPoint(), size));
            QVERIFY(!indicator.panel().mask().contains(QPoint(size.width() - 1, 0)));
        }
        QVERIFY(!bubble.frameAnimationTarget());
    }

    void withACompositorThePanelIsTranslucentWithAShadow() {
        Indicator indicator;
        indicator.compositing.setRunning(true);
        indicator.controller.showStatus(QStringLiteral("Hi"), std::nullopt);
        OverlayPanel& panel = indicator.panel();
        const QRect area = indicator.screenArea();
        const QRect frame = panel.frame();
        QCOMPARE(frame.size(), QSize(176, 58));
        QCOMPARE(frame.top(), area.top() + 20);
        QCOMPARE(frame.center().x(), area.center().x());
        QVERIFY(panel.mask().isEmpty());
        const int margin = panel.shadowMargin();
        QVERIFY(margin > 0);
        QCOMPARE(panel.geometry(), frame.marginsAdded(QMargins(margin, margin, margin, margin)));
        QCOMPARE(indicator.controller.indicatorController().bubbleView().geometry(),
                 QRect(QPoint(margin, margin), frame.size()));

        const QImage painted = panel.grab().toImage();
        const int middle = painted.width() / 2;
        const int bubbleBottom = margin + frame.height();
        QCOMPARE(painted.pixelColor(middle, margin + frame.height() / 2), QColor(Qt::black));
        // A soft shadow just below the bubble, fading to nothing at the window's edge.
        const int nearAlpha = painted.pixelColor(middle, bubbleBottom + 1).alpha();
        const int farAlpha = painted.pixelColor(middle, painted.height() - 1).alpha();
        QVERIFY2(nearAlpha > 20 && nearAlpha < 160, qPrintable(QString::number(nearAlpha)));
        QVERIFY2(farAlpha < nearAlpha, qPrintable(QString::number(farAlpha)));
        QCOMPARE(painted.pixelColor(0, 0).alpha(), 0);
    }

    void thePanelFollowsACompositorStartingAndStopping() {
        Indicator indicator;
        indicator.controller.showListening();
        OverlayPanel& panel = indicator.panel();
        const QRect frame = panel.frame();
        QVERIFY(!panel.mask().isEmpty());

        indicator.compositing.setRunning(true);
        QCOMPARE(panel.frame(), frame);
        QVERIFY(panel.geometry().contains(frame) && panel.geometry() != frame);
        QVERIFY(panel.mask().isEmpty());
        QVERIFY(panel.isVisible());

        indicator.compositing.setRunning(false);
        QCOMPARE(panel.frame(), frame);
        QCOMPARE(panel.geometry(), frame);
        QCOMPARE(panel.mask().boundingRect(), QRect(QPoint(), frame.size()));
        QVERIFY(!panel.mask().contains(QPoint(0, 0)));
    }

    void firstPresentationAppearsInPlaceLaterOnesAnimate() {
        Indicator indicator;
        indicator.controller.showStatus(QStringLiteral("Processing"), std::nullopt);
        auto& bubble = indicator.controller.indicatorController();
        QVERIFY(indicator.model().shouldAnimateAppearance());
        QVERIFY(!bubble.frameAnimationTarget());
        const QRect compact = indicator.panel().geometry();

        indicator.controller.showStatus(QStringLiteral("Hi"), 2.5);
        QVERIFY(!indicator.model().shouldAnimateAppearance());
        const auto target = bubble.frameAnimationTarget();
        QVERIFY(target);
        QCOMPARE(target->size(), QSize(176, 58));
        QCOMPARE(indicator.panel().geometry(), compact);

        indicator.clock.advance(120ms);
        bubble.stepFrameAnimation();
        const QRect midway = indicator.panel().geometry();
        QVERIFY(midway.width() > compact.width() && midway.width() < 176);
        indicator.clock.advance(120ms);
        bubble.stepFrameAnimation();
        QCOMPARE(indicator.panel().geometry(), *target);
        QVERIFY(!bubble.frameAnimationTarget());
    }

    void delayedHideActsAfterItsDelay() {
        Indicator indicator;
        indicator.controller.showStatus(QStringLiteral("Processing"), std::nullopt);
        indicator.controller.showStatus(QStringLiteral("Pasted"), 1.0);
        QCOMPARE(indicator.panel().size(), QSize(55, 23));
        QTRY_COMPARE(indicator.clock.pendingSleepers(), 1);
        indicator.clock.advance(999ms);
        QCoreApplication::processEvents();
        QVERIFY(indicator.panel().isVisible());
        indicator.clock.advance(1ms);
        QTRY_VERIFY(!indicator.panel().isVisible());
        QCOMPARE(indicator.model().bubbleContent(),
                 IndicatorBubbleContent::status(QStringLiteral("Pasted")));
    }

    void aLaterPresentationCancelsThePendingHide() {
        Indicator indicator;
        indicator.controller.showStatus(QStringLiteral("cancel"), 1.0);
        QTRY_COMPARE(indicator.clock.pendingSleepers(), 1);
        indicator.controller.showListening();
        QVERIFY(!indicator.controller.hasPendingHide());
        indicator.clock.advance(5s);
        QTest::qWait(10);
        QVERIFY(indicator.panel().isVisible());
    }

    void hideCancelsThePendingHide() {
        Indicator indicator;
        indicator.controller.showStatus(QStringLiteral("NoSpeech"), 1.4);
        QTRY_COMPARE(indicator.clock.pendingSleepers(), 1);
        indicator.controller.hide();
        QVERIFY(!indicator.panel().isVisible());
        QCOMPARE(indicator.clock.pendingSleepers(), 0);
        // Shown again without a delay: the cancelled hide must not act on it.
        indicator.controller.showPreparing();
        indicator.clock.advance(5s);
        QTest::qWait(10);
        QVERIFY(indicator.panel().isVisible());
    }

    void aHideWhoseSleepEndedButWasCancelledDoesNothing() {
        Indicator indicator;
        indicator.controller.showStatus(QStringLiteral("Pasted"), 1.0);
        QTRY_COMPARE(indicator.clock.pendingSleepers(), 1);
        indicator.clock.advance(1s); // wakes the sleeper; it resumes on a later turn
        indicator.controller.showStatus(QStringLiteral("Processing"), std::nullopt);
        QTest::qWait(10);
        QVERIFY(indicator.panel().isVisible());
    }

    void hidingKeepsTheContent() {
        Indicator indicator;
        indicator.controller.showStatus(QStringLiteral("Pasted"), std::nullopt);
        indicator.controller.hide();
        QVERIFY(!indicator.panel().isVisible());
        QCOMPARE(indicator.model().bubbleContent(),
                 IndicatorBubbleContent::status(QStringLiteral("Pasted")));
        indicator.controller.updateLevel(0.5f);
        QVERIFY(!indicator.panel().isVisible());
        indicator.controller.showPreparing();
        QVERIFY(indicator.model().shouldAnimateAppearance());
    }
};

QTEST_MAIN(TestIndicatorPanel)
#include "tst_indicator_panel.moc"
