#include "settings/text_insertion/context_paste_animation.h"
#include "settings/text_insertion/context_paste_animation_cycle.h"
#include "support/await.h"
#include "support/platform/in_memory_motion_preference.h"
#include "support/platform/manual_clock.h"

#include <QTest>

using namespace tavrel;
using namespace std::chrono_literals;
using Cycle = ContextPasteAnimationCycle;
using Phase = ContextPastePhase;

Q_DECLARE_METATYPE(tavrel::ContextPastePhase)

namespace {

struct Demo {
    ManualClock clock;
    InMemoryMotionPreference motion;
    ContextPasteAnimation view{clock, motion};

    Demo() { view.resize(480, ContextPasteAnimation::height); }

    void show() {
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
    }
    // Moves the clock and lets the demo's task take its turn.
    void advance(std::chrono::milliseconds duration) {
        clock.advance(duration);
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
    }
};

} // namespace

class TestContextPasteAnimation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The animations that a test's objects cancelled as they went end before the next test.
    void cleanup() { testing::settleQueuedWork(); }

    void steps_data() {
        QTest::addColumn<int>("elapsedMs");
        QTest::addColumn<int>("example");
        QTest::addColumn<Phase>("phase");
        QTest::newRow("shown") << 0 << 0 << Phase::waiting;
        QTest::newRow("just before dictating") << 1799 << 0 << Phase::waiting;
        QTest::newRow("dictating") << 1800 << 0 << Phase::dictating;
        QTest::newRow("just before pasted") << 4199 << 0 << Phase::dictating;
        QTest::newRow("pasted") << 4200 << 0 << Phase::pasted;
        QTest::newRow("end of the first example") << 8399 << 0 << Phase::pasted;
        QTest::newRow("second example") << 8400 << 1 << Phase::waiting;
        QTest::newRow("fourth example pasted") << 3 * 8400 + 4200 << 3 << Phase::pasted;
        QTest::newRow("back to the first") << 4 * 8400 << 0 << Phase::waiting;
        QTest::newRow("second round dictating") << 5 * 8400 + 1800 << 1 << Phase::dictating;
    }

    void steps() {
        QFETCH(int, elapsedMs);
        QFETCH(int, example);
        QFETCH(Phase, phase);
        const Cycle::Step step = Cycle::stepAt(Cycle::Duration(elapsedMs));
        QCOMPARE(step.exampleIndex, example);
        QCOMPARE(step.phase, phase);
    }

    void cursorBlinksEvery550ms() {
        QVERIFY(Cycle::cursorVisibleAt(0ms));
        QVERIFY(Cycle::cursorVisibleAt(549ms));
        QVERIFY(!Cycle::cursorVisibleAt(550ms));
        QVERIFY(!Cycle::cursorVisibleAt(1099ms));
        QVERIFY(Cycle::cursorVisibleAt(1100ms));
    }

    void nextChangeIsTheNearestBlinkOrStep() {
        QCOMPARE(Cycle::nextChangeAfter(0ms), 550ms);
        QCOMPARE(Cycle::nextChangeAfter(1700ms), 1800ms);
        QCOMPARE(Cycle::nextChangeAfter(1800ms), 2200ms);
        QCOMPARE(Cycle::nextChangeAfter(4150ms), 4200ms);
        QCOMPARE(Cycle::nextChangeAfter(8390ms), 8400ms);
    }

    void examplesAreShownAsStored() {
        const auto& examples = Cycle::examples();
        QCOMPARE(examples[0].inserted, QStringLiteral(" tomorrow morning"));
        QCOMPARE(examples[2].beforeCursor, QStringLiteral("Can we talk about it "));
        QVERIFY(examples[3].beforeCursor.isEmpty());
    }

    void runsThroughOneExample() {
        Demo demo;
        demo.show();
        QCOMPARE(demo.view.exampleIndex(), 0);
        QCOMPARE(demo.view.phase(), Phase::waiting);
        QVERIFY(demo.view.cursorVisible());
        QCOMPARE(demo.view.fieldText(), QStringLiteral("I'll send you the report"));
        QCOMPARE(demo.view.explanationText(), QStringLiteral(" "));
        QCOMPARE(demo.view.bubbleOpacity(), 0.0);

        demo.advance(1800ms);
        QCOMPARE(demo.view.phase(), Phase::dictating);
        QVERIFY2(demo.view.bubbleOpacity() < 0.1, "the bubble fades in");
        QCOMPARE(demo.view.bubbleOffset(), -6.0);
        demo.advance(600ms);
        QCOMPARE(demo.view.bubbleOpacity(), 1.0);
        QCOMPARE(demo.view.bubbleOffset(), 0.0);

        demo.advance(1800ms);
        QCOMPARE(demo.view.phase(), Phase::pasted);
        QCOMPARE(demo.view.fieldText(),
                 QStringLiteral("I'll send you the report tomorrow morning"));
        QCOMPARE(demo.view.explanationText(),
                 QStringLiteral("Continues the sentence: adds a space and lowercases."));
        demo.advance(600ms);
        QCOMPARE(demo.view.bubbleOpacity(), 0.0);
        QCOMPARE(demo.view.bubbleOffset(), -6.0);

        demo.advance(3600ms);
        QCOMPARE(demo.view.exampleIndex(), 1);
        QCOMPARE(demo.view.phase(), Phase::waiting);
        QCOMPARE(demo.view.fieldText(), QStringLiteral("The meeting went well."));
    }

    void wrapsFromTheLastExampleToTheFirst() {
        Demo demo;
        demo.show();
        demo.advance(3 * 8400ms + 4200ms);
        QCOMPARE(demo.view.exampleIndex(), 3);
        QCOMPARE(demo.view.fieldText(), QStringLiteral("Thanks for your help"));
        demo.advance(4200ms);
        QCOMPARE(demo.view.exampleIndex(), 0);
        QCOMPARE(demo.view.phase(), Phase::waiting);
    }

    void cursorBlinksInEveryPhase() {
        Demo demo;
        demo.show();
        QVERIFY(demo.view.cursorVisible());
        demo.advance(550ms);
        QVERIFY(!demo.view.cursorVisible());
        demo.advance(550ms);
        QVERIFY(demo.view.cursorVisible());
        demo.advance(1100ms);
        QCOMPARE(demo.view.phase(), Phase::dictating);
        QVERIFY(demo.view.cursorVisible());
        demo.advance(550ms);
        QVERIFY(!demo.view.cursorVisible());
    }

    void reducedMotionShowsChangesAtOnceWithoutMovement() {
        Demo demo;
        demo.motion.reduceMotion = true;
        demo.show();
        QCOMPARE(demo.view.bubbleOffset(), 0.0);
        demo.advance(1800ms);
        QCOMPARE(demo.view.phase(), Phase::dictating);
        QCOMPARE(demo.view.bubbleOpacity(), 1.0);
        QCOMPARE(demo.view.bubbleOffset(), 0.0);
        QVERIFY(!demo.view.isAnimating());
        demo.advance(2400ms);
        QCOMPARE(demo.view.bubbleOpacity(), 0.0);
        QCOMPARE(demo.view.bubbleOffset(), 0.0);
    }

    void hidingStopsTheDemoAndShowingStartsAgain() {
        Demo demo;
        demo.show();
        demo.advance(5000ms);
        QCOMPARE(demo.view.phase(), Phase::pasted);
        demo.view.hide();
        QCoreApplication::processEvents();
        QTRY_COMPARE(demo.clock.pendingSleepers(), 0);
        demo.show();
        QCOMPARE(demo.view.exampleIndex(), 0);
        QCOMPARE(demo.view.phase(), Phase::waiting);
        QVERIFY(demo.view.cursorVisible());
        demo.advance(1800ms);
        QCOMPARE(demo.view.phase(), Phase::dictating);
    }
};

QTEST_MAIN(TestContextPasteAnimation)
#include "tst_context_paste_animation.moc"
