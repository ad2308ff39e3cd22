#include "feedback/indicator_bubble_sizing.h"
#include "feedback/indicator_bubble_view.h"
#include "feedback/indicator_panel_controller.h"
#include "feedback/listening_wave_view.h"
#include "feedback/overlay_panel.h"
#include "feedback/preparing_wave_view.h"
#include "feedback/processing_activity_view.h"
#include "feedback/status_image_view.h"
#include "feedback/status_text_view.h"
#include "support/platform/in_memory_active_window_locator.h"
#include "support/platform/in_memory_compositing_manager.h"
#include "support/platform/manual_clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>

using namespace tavrel;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(BubbleContentView)

namespace {

constexpr double tolerance = 1e-6;

bool near(double a, double b, double within = tolerance) {
    return std::abs(a - b) <= within;
}

// Renders the whole bubble as the window shows it now, at twice the pixel density.
QImage render(const IndicatorBubbleView& view, const QSizeF& size) {
    QImage image((size * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    view.paintBubble(painter, QRectF(QPointF(0, 0), size));
    return image;
}

// Kept next to the test for a person to look at, also enlarged fourfold.
void keep(const QImage& image, const QString& name) {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    QDir().mkpath(folder);
    image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    image.scaled(image.size() * 4, Qt::KeepAspectRatio, Qt::FastTransformation)
        .save(folder + QLatin1Char('/') + name + QStringLiteral("-x4.png"));
}

int countPixels(const QImage& image, const std::function<bool(QColor)>& match) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += match(image.pixelColor(x, y)) ? 1 : 0;
    return count;
}

struct Speech {
    ManualClock clock;
    SpeechIndicatorView view{clock, [] {}};
};

} // namespace

class TestIndicatorBubbleViews : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void contentChoosesItsView_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<BubbleContentView>("view");
        QTest::newRow("processing") << "Processing" << BubbleContentView::processingActivity;
        QTest::newRow("processing padded") << " processing\n"
                                           << BubbleContentView::processingActivity;
        QTest::newRow("cancel") << "cancel" << BubbleContentView::statusImage;
        QTest::newRow("pasted") << "Pasted" << BubbleContentView::statusImage;
        QTest::newRow("no speech") << "NoSpeech" << BubbleContentView::statusImage;
        QTest::newRow("retry") << "No recording to retry" << BubbleContentView::statusText;
        QTest::newRow("paste failed")
            << "Paste failed (check Accessibility)" << BubbleContentView::statusText;
        QTest::newRow("copied instead")
            << "Copied, not pasted (shortcut held)" << BubbleContentView::statusText;
        QTest::newRow("empty") << "" << BubbleContentView::statusText;
    }

    void contentChoosesItsView() {
        QFETCH(QString, message);
        QFETCH(BubbleContentView, view);
        QCOMPARE(contentViewFor(IndicatorBubbleContent::status(message)), view);
        QCOMPARE(contentViewFor(IndicatorBubbleContent::listening(0.3)),
                 BubbleContentView::listeningWave);
        QCOMPARE(contentViewFor(IndicatorBubbleContent::preparing()),
                 BubbleContentView::preparingWave);
    }

    void symbolsAndTheirLooks() {
        QCOMPARE(statusSymbol(QStringLiteral("cancel")), StatusSymbol::xmark);
        QCOMPARE(statusSymbol(QStringLiteral("Pasted")), StatusSymbol::clipboardFill);
        QCOMPARE(statusSymbol(QStringLiteral("NoSpeech")), StatusSymbol::micSlash);
        QCOMPARE(statusSymbol(QStringLiteral("Processing")), std::nullopt);
        const StatusImageView cancel{StatusSymbol::xmark, QStringLiteral("cancel")};
        QCOMPARE(cancel.color(), QColor::fromRgbF(1.0f, 0.72f, 0.72f, 1.0f));
        QCOMPARE(cancel.verticalOffset(), 0.0);
        const StatusImageView pasted{StatusSymbol::clipboardFill, QStringLiteral("Pasted")};
        QCOMPARE(pasted.color(), QColor(Qt::white));
        QCOMPARE(pasted.verticalOffset(), 1.0);
    }

    void paddingDependsOnWhetherTextIsShown() {
        const BubblePadding text =
            paddingFor(IndicatorBubbleContent::status("No recording to retry"));
        QCOMPARE(text.horizontal, 12.0);
        QCOMPARE(text.vertical, 8.0);
        QCOMPARE(text.minWidth, 120.0);
        QCOMPARE(text.minHeight, 34.0);
        for (const auto& content :
             {IndicatorBubbleContent::listening(1), IndicatorBubbleContent::preparing(),
              IndicatorBubbleContent::status("Processing"),
              IndicatorBubbleContent::status("cancel")}) {
            const BubblePadding other = paddingFor(content);
            QCOMPARE(other.horizontal, 9.0);
            QCOMPARE(other.vertical, 0.0);
            QCOMPARE(other.minWidth, 54.0);
            QCOMPARE(other.minHeight, 21.0);
        }
    }

    void listeningBarsFollowTheLevel() {
        const auto silent = ListeningWaveView::forBubble(0);
        QCOMPARE(silent.barHeights(), QList<double>(6, 3.0));
        QCOMPARE(silent.idealSize().width(), 27.0);
        const QList<double> loud = ListeningWaveView::forBubble(1).barHeights();
        const QList<double> expected{6.85, 8.6, 10, 10, 8.6, 6.85};
        for (int i = 0; i < expected.size(); ++i)
            QVERIFY(near(loud[i], expected[i]));
    }

    void barsAndDotsPulseFromTheClock() {
        const PreparingWaveView bars;
        QVERIFY(near(bars.barOpacity(0, 0), 0.25));
        QVERIFY(near(bars.barOpacity(0, 0.55), 0.70));
        QVERIFY(near(bars.barOpacity(1, 0.09), 0.25));
        QVERIFY(near(bars.barOpacity(1, 0.64), 0.70));
        QVERIFY(near(bars.barOpacity(2, 0.0), bars.barOpacity(2, 1.1)));
        const ProcessingActivityView dots;
        QVERIFY(near(dots.dotOpacity(0, 0.475), 1.0));
        QVERIFY(near(dots.dotScale(0, 0.475), 1.14));
        QVERIFY(near(dots.dotOpacity(2, 0.26), 0.3));
        QVERIFY(near(dots.dotScale(2, 0.26), 0.82));
    }

    void emptyRowsDrawNothing() {
        QImage image(60, 30, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        PreparingWaveView{0, 1.1, 0.09}.paint(painter, QRectF(0, 0, 60, 30), 0.3);
        ProcessingActivityView{0, 0.95, 0.13}.paint(painter, QRectF(0, 0, 60, 30), 0.3);
        painter.end();
        QCOMPARE(countPixels(image, [](QColor c) { return c.alpha() > 0; }), 0);
        QCOMPARE(PreparingWaveView({0, 1.1, 0.09}).idealSize(), QSizeF(0, 0));
    }

    void longTextWrapsShrinksAndIsCutShort() {
        const StatusTextView shortText{QStringLiteral("No recording to retry")};
        const auto one = shortText.layout();
        QCOMPARE(one.lines.size(), 1);
        QCOMPARE(one.scale, 1.0);
        const StatusTextView longText{
            QStringLiteral("The transcription service answered with an "
                           "error that is far too long to fit in the "
                           "bubble, so it goes on and on and on for many "
                           "more words than three lines could ever hold")};
        const auto many = longText.layout();
        QCOMPARE(many.lines.size(), 3);
        QVERIFY(near(many.scale, 0.8, 1e-9));
        QVERIFY(many.lines.last().endsWith(QChar(0x2026)));
        QVERIFY(many.size.width() <= 220);
    }

    void listeningAfterPreparingBouncesAndSpringsBack() {
        Speech speech;
        speech.view.display(IndicatorBubbleContent::preparing(), true);
        speech.view.update(IndicatorBubbleContent::listening(0), false);
        QVERIFY(speech.view.hasPendingBounce());
        QTRY_COMPARE(speech.clock.pendingSleepers(), 1);
        speech.clock.advance(74ms);
        QVERIFY(speech.view.contentScale() < 0.975);
        speech.clock.advance(1ms);
        QTRY_VERIFY(!speech.view.hasPendingBounce());
        QVERIFY(speech.view.isAnimating());
        speech.clock.advance(1s);
        QCOMPARE(speech.view.contentScale(), 1.0);
    }

    void aSecondChangeCancelsThePendingBounce() {
        Speech speech;
        speech.view.display(IndicatorBubbleContent::preparing(), false);
        speech.view.update(IndicatorBubbleContent::listening(0), false);
        QTRY_COMPARE(speech.clock.pendingSleepers(), 1);
        speech.view.update(IndicatorBubbleContent::status(QStringLiteral("Processing")), false);
        QCOMPARE(speech.view.contentScale(), 1.0);
        QVERIFY(!speech.view.hasPendingBounce());
        QCOMPARE(speech.clock.pendingSleepers(), 0);
        speech.clock.advance(1s);
        QTest::qWait(5);
        QCOMPARE(speech.view.contentScale(), 1.0);
        QVERIFY(!speech.view.isAnimating());
    }

    void levelUpdatesNeverBounce() {
        Speech speech;
        speech.view.display(IndicatorBubbleContent::listening(0), false);
        speech.view.update(IndicatorBubbleContent::listening(0.8), false);
        QVERIFY(!speech.view.hasPendingBounce());
        QCOMPARE(speech.view.contentScale(), 1.0);
        // The bars move there in 0.08 s.
        QVERIFY(speech.view.displayedLevel() < 0.8);
        speech.clock.advance(80ms);
        QCOMPARE(speech.view.displayedLevel(), 0.8);
    }

    void appearancePopsInOnlyWhenShownAfterBeingHidden() {
        Speech speech;
        QCOMPARE(speech.view.opacity(), 0.0);
        speech.view.display(IndicatorBubbleContent::status(QStringLiteral("Processing")), true);
        QCOMPARE(speech.view.scale(), 0.94);
        QCOMPARE(speech.view.opacity(), 0.0);
        speech.clock.advance(100ms);
        QVERIFY(speech.view.opacity() > 0.5 && speech.view.opacity() < 1.0);
        speech.clock.advance(1s);
        QCOMPARE(speech.view.scale(), 1.0);
        QCOMPARE(speech.view.opacity(), 1.0);
        // Presented again while visible: no pop-in, and a status change does not shrink it.
        speech.view.update(IndicatorBubbleContent::status(QStringLiteral("Pasted")), false);
        QCOMPARE(speech.view.scale(), 1.0);
        QCOMPARE(speech.view.opacity(), 1.0);
        QCOMPARE(speech.view.contentScale(), 1.0);
    }

    // One presentation changes the content and the appearance flag together; the view must see
    // both at once, or the bounce would be skipped as if the pop-in were still running.
    void thePanelBouncesWhenListeningStartsWhileShown() {
        ManualClock clock;
        InMemoryActiveWindowLocator locator;
        InMemoryCompositingManager compositing;
        IndicatorPanelController controller(clock, locator, compositing);
        const auto& view = controller.indicatorController().bubbleView().speechView();
        controller.showPreparing();
        QCoreApplication::processEvents();
        QCOMPARE(view.scale(), 0.94);
        clock.advance(1s);
        controller.showListening();
        QCoreApplication::processEvents();
        QVERIFY(view.hasPendingBounce());
        QVERIFY(view.contentScale() <= 1.0);
        clock.advance(80ms);
        QVERIFY(view.contentScale() < 0.98);
        QCOMPARE(view.scale(), 1.0);
    }

    void bubblesRender() {
        ManualClock clock;
        InMemoryActiveWindowLocator locator;
        InMemoryCompositingManager compositing;
        IndicatorPanelController controller(clock, locator, compositing);
        const auto& bubble = controller.indicatorController().bubbleView();
        const auto white = [](QColor c) {
            return c.red() > 240 && c.green() > 240 && c.alpha() > 240;
        };
        const auto lightRed = [](QColor c) {
            return c.red() > 240 && c.green() > 170 && c.green() < 200 && c.blue() < 200;
        };

        controller.showListening();
        controller.updateLevel(1.0f);
        QCoreApplication::processEvents();
        clock.advance(1s);
        QImage listening = render(bubble, QSizeF(55, 22.5));
        keep(listening, QStringLiteral("bubble-listening"));
        QCOMPARE(listening.pixelColor(0, 0).alpha(), 0);           // outside the pill's corner
        QCOMPARE(listening.pixelColor(20, 22), QColor(Qt::black)); // bubble, no bar
        // The middle bars reach 10 points, the outer ones about 6.85.
        QVERIFY(white(listening.pixelColor(50, 14)));
        QVERIFY(!white(listening.pixelColor(50, 10)));
        QVERIFY(white(listening.pixelColor(29, 18)));
        QVERIFY(!white(listening.pixelColor(29, 14)));

        controller.showPreparing();
        QCoreApplication::processEvents();
        clock.advance(1s);
        const QImage preparing = render(bubble, QSizeF(55, 22.5));
        keep(preparing, QStringLiteral("bubble-preparing"));
        QVERIFY(countPixels(preparing, [](QColor c) { return c.red() > 40 && c.alpha() > 200; }) >
                0);

        controller.showStatus(QStringLiteral("cancel"), std::nullopt);
        QCoreApplication::processEvents();
        clock.advance(1s);
        const QImage cancel = render(bubble, QSizeF(55, 22.5));
        keep(cancel, QStringLiteral("bubble-cancel"));
        QVERIFY(countPixels(cancel, lightRed) > 10);

        controller.showStatus(QStringLiteral("Pasted"), std::nullopt);
        QCoreApplication::processEvents();
        clock.advance(1s);
        keep(render(bubble, QSizeF(55, 22.5)), QStringLiteral("bubble-pasted"));
        controller.showStatus(QStringLiteral("NoSpeech"), std::nullopt);
        QCoreApplication::processEvents();
        clock.advance(1s);
        keep(render(bubble, QSizeF(55, 22.5)), QStringLiteral("bubble-nospeech"));
        controller.showStatus(QStringLiteral("Processing"), std::nullopt);
        QCoreApplication::processEvents();
        clock.advance(1s);
        keep(render(bubble, QSizeF(55, 22.5)), QStringLiteral("bubble-processing"));

        const QString message = QStringLiteral("No recording to retry");
        controller.showStatus(message, std::nullopt);
        QCoreApplication::processEvents();
        clock.advance(1s);
        const QSizeF size = bubbleSize(IndicatorBubbleContent::status(message));
        const QImage text = render(bubble, size);
        keep(text, QStringLiteral("bubble-text"));
        QCOMPARE(text.pixelColor(0, 0).alpha(), 0); // rounded corner
        QCOMPARE(text.pixelColor(int(size.width()), 10).alpha(), 255);
        QVERIFY(countPixels(text, white) > 20);
        // The text stays in the middle of the card.
        QVERIFY(countPixels(text.copy(0, 0, 40, int(size.height() * 2)), white) == 0);
        keep(render(bubble, QSizeF(300, 112)), QStringLiteral("bubble-text-large"));

        const QList<std::pair<QString, QString>> pasteOutcomes{
            {QStringLiteral("Copied, not pasted (shortcut held)"),
             QStringLiteral("bubble-copied-instead")},
            {QStringLiteral("Typed in part, rest copied (keys could not be sent)"),
             QStringLiteral("bubble-typed-in-part")},
        };
        for (const auto& [outcome, picture] : pasteOutcomes) {
            controller.showStatus(outcome, std::nullopt);
            QCoreApplication::processEvents();
            clock.advance(1s);
            keep(render(bubble, bubbleSize(IndicatorBubbleContent::status(outcome))), picture);
        }
    }
};

QTEST_MAIN(TestIndicatorBubbleViews)
#include "tst_indicator_bubble_views.moc"
