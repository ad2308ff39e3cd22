#include "session/paste_outcome_status.h"
#include "support/paste_outcome_text.h"

#include <QTest>

using namespace tavrel;
using namespace Qt::StringLiterals;

namespace {
using Cause = PasteOutcome::Cause;
} // namespace

class TestPasteOutcomeStatus : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void namesWhatHappened_data() {
        QTest::addColumn<PasteOutcome>("outcome");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("hideDelay");
        QTest::addColumn<QString>("logText");
        const auto row = [](const char* name, PasteOutcome outcome, const QString& text,
                            double hideDelay, const QString& logText = {}) {
            QTest::newRow(name) << outcome << text << hideDelay
                                << (logText.isEmpty() ? text : logText);
        };
        row("all inserted", PasteOutcome::insertedAll(), u"Pasted"_s, 1.0);
        row("accessibility not trusted",
            PasteOutcome::notInserted(Cause::accessibilityNotTrusted, false),
            u"Paste failed (check Accessibility)"_s, 1.8);
        row("shortcut held, copied", PasteOutcome::notInserted(Cause::shortcutHeld, true),
            u"Copied, not pasted (shortcut held)"_s, 2.5);
        row("keys not sent, copied", PasteOutcome::notInserted(Cause::keysNotSent, true),
            u"Copied, not pasted (keys could not be sent)"_s, 2.5);
        row("selection refused, copied", PasteOutcome::notInserted(Cause::selectionRefused, true),
            u"Copied, not pasted (selection refused the text)"_s, 2.5);
        row("clipboard refused", PasteOutcome::notInserted(Cause::clipboardRefused, false),
            u"Paste failed (clipboard refused the text)"_s, 1.8);
        row("shortcut held, then the clipboard refused",
            PasteOutcome::notInserted(Cause::shortcutHeld, false),
            u"Paste failed (shortcut held)"_s, 1.8,
            u"Paste failed (shortcut held), and the clipboard refused the text"_s);
        row("typed in part, rest copied", PasteOutcome::insertedPart(Cause::shortcutHeld, true),
            u"Typed in part, rest copied (shortcut held)"_s, 2.5);
        row("typed in part, keys failing, rest copied",
            PasteOutcome::insertedPart(Cause::keysNotSent, true),
            u"Typed in part, rest copied (keys could not be sent)"_s, 2.5);
        row("typed in part, rest refused by the clipboard",
            PasteOutcome::insertedPart(Cause::shortcutHeld, false),
            u"Typed in part (shortcut held)"_s, 1.8,
            u"Typed in part (shortcut held), and the clipboard refused the text"_s);
    }
    void namesWhatHappened() {
        QFETCH(PasteOutcome, outcome);
        QFETCH(QString, text);
        QFETCH(double, hideDelay);
        QFETCH(QString, logText);
        const PasteOutcomeStatus status = pasteOutcomeStatus(outcome);
        QCOMPARE(status.text, text);
        QCOMPARE(status.hideDelay, hideDelay);
        QCOMPARE(status.logText, logText);
    }
};

QTEST_GUILESS_MAIN(TestPasteOutcomeStatus)
#include "tst_paste_outcome_status.moc"
