#include "insertion/paste_recording_after_insertion.h"

#include <QTest>

using namespace tavrel;
using namespace Qt::StringLiterals;

namespace {

class RecordingHistory final : public ContextPasteRecording {
public:
    explicit RecordingHistory(QStringList& recorded) : m_recorded(recorded) {}
    void recordPaste(const CursorContextReport& report) override {
        m_recorded.append(report.place.historyKey() + u':' +
                          CursorContextReport::rawValue(report.quality));
    }

private:
    QStringList& m_recorded;
};

CursorContextReport reportFor(const QString& bundleIdentifier,
                              CursorContextReport::Quality quality) {
    CursorContextReport report;
    report.place.bundleIdentifier = bundleIdentifier;
    report.place.appName = u"Editor"_s;
    report.quality = quality;
    return report;
}

} // namespace

class PasteRecordingAfterInsertionTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void writesOnlyOnceTheTextIsIn() {
        QStringList recorded;
        QList<std::function<void()>> waiting;
        PasteRecordingAfterInsertion recording(
            std::make_unique<RecordingHistory>(recorded),
            [&waiting](std::function<void()> work) { waiting.append(std::move(work)); });

        recording.recordPaste(reportFor(u"org.gedit"_s, CursorContextReport::Quality::good));
        recording.recordPaste(reportFor(u"org.kate"_s, CursorContextReport::Quality::none));
        QVERIFY(recorded.isEmpty());
        QCOMPARE(waiting.size(), 2);

        for (const auto& work : waiting)
            work();
        QCOMPARE(recorded, QStringList({u"org.gedit:good"_s, u"org.kate:none"_s}));
    }

    void aWriteDueAfterTheRecorderIsGoneStillLands() {
        QStringList recorded;
        std::function<void()> waiting;
        {
            PasteRecordingAfterInsertion recording(
                std::make_unique<RecordingHistory>(recorded),
                [&waiting](std::function<void()> work) { waiting = std::move(work); });
            recording.recordPaste(reportFor(u"org.gedit"_s, CursorContextReport::Quality::partial));
        }
        waiting();
        QCOMPARE(recorded, QStringList({u"org.gedit:partial"_s}));
    }
};

QTEST_GUILESS_MAIN(PasteRecordingAfterInsertionTest)
#include "tst_paste_recording_after_insertion.moc"
