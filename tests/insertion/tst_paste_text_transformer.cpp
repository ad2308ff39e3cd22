#include "insertion/cursor_text_context.h"
#include "insertion/paste_text_transformer.h"
#include "support/log_capture.h"

#include <QLocale>
#include <QSet>
#include <QTest>
#include <unicode/locid.h>

using namespace tavrel;
using namespace Qt::StringLiterals;

namespace {

using OptionalText = std::optional<QString>;

std::optional<TextCharacter> character(const OptionalText& text) {
    if (!text)
        return std::nullopt;
    return TextCharacter(*text);
}

QString transformAfter(const QString& textBeforeCursor, const QString& transcript) {
    return PasteTextTransformer::transform(
        transcript, CursorTextContext::fromTextBeforeCursor(textBeforeCursor));
}

} // namespace

Q_DECLARE_METATYPE(OptionalText)

class TestPasteTextTransformer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void adaptsTranscriptToTextBeforeCursor_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("transcript");
        QTest::addColumn<QString>("expected");
        QTest::newRow("mid-sentence word") << u"Hello world"_s << u"This is"_s << u" this is"_s;
        QTest::newRow("after full stop and space")
            << u"Hello world. "_s << u"This is"_s << u"This is"_s;
        QTest::newRow("after full stop") << u"Hello world."_s << u"This is"_s << u" This is"_s;
        QTest::newRow("after exclamation and line feed")
            << u"Hello world!\n"_s << u"This is"_s << u"This is"_s;
        QTest::newRow("comma, line feed, two spaces")
            << u"Dear all,\n  "_s << u"Thanks"_s << u"Thanks"_s;
        QTest::newRow("empty") << QString() << u"This is"_s << u"This is"_s;
        QTest::newRow("parenthesis") << u"("_s << u"Maybe"_s << u"maybe"_s;
        QTest::newRow("left double quotation mark") << u"he said \u201C"_s << u"Yes"_s << u"yes"_s;
        QTest::newRow("straight double quote") << u"he said \""_s << u"Yes"_s << u" yes"_s;
        QTest::newRow("slash") << u"path/"_s << u"Page"_s << u" Page"_s;
        QTest::newRow("word and space") << u"foo "_s << u"Hello"_s << u"hello"_s;
        QTest::newRow("OK and comma") << u"foo"_s << u"OK, let's go"_s << u" ok, let's go"_s;
        QTest::newRow("OK alone") << u"foo"_s << u"OK"_s << u" ok"_s;
        QTest::newRow("OKAY") << u"foo"_s << u"OKAY"_s << u" oKAY"_s;
        QTest::newRow("I") << u"foo"_s << u"I think"_s << u" i think"_s;
        QTest::newRow("transcript starting with space") << u"foo"_s << u" Hello"_s << u" Hello"_s;
        QTest::newRow("digits") << u"foo"_s << u"42 items"_s << u" 42 items"_s;
        QTest::newRow("zero-width space") << u"foo\u200B"_s << u"Hello"_s << u" hello"_s;
    }
    void adaptsTranscriptToTextBeforeCursor() {
        QFETCH(QString, before);
        QFETCH(QString, transcript);
        QFETCH(QString, expected);
        QCOMPARE(transformAfter(before, transcript), expected);
    }

    void readsContextBeforeCursor_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<OptionalText>("previous");
        QTest::addColumn<OptionalText>("previousNonWhitespace");
        QTest::addColumn<bool>("lineBreak");
        QTest::newRow("empty") << QString() << OptionalText() << OptionalText() << false;
        QTest::newRow("only invisible characters")
            << u"\uFEFF\u200B\u200C\u200D\u2060"_s << OptionalText() << OptionalText() << false;
        QTest::newRow("tab") << u"abc\t"_s << OptionalText(u"\t"_s) << OptionalText(u"c"_s)
                             << false;
        QTest::newRow("line feed alone")
            << u"\n"_s << OptionalText(u"\n"_s) << OptionalText() << true;
        QTest::newRow("CRLF is one character")
            << u"Hi\r\n"_s << OptionalText(u"\r\n"_s) << OptionalText(u"i"_s) << true;
        QTest::newRow("line break on an earlier line")
            << u"end.\n \t "_s << OptionalText(u" "_s) << OptionalText(u"."_s) << true;
        QTest::newRow("no-break and ideographic spaces")
            << u"x\u00A0\u3000"_s << OptionalText(u"\u3000"_s) << OptionalText(u"x"_s) << false;
        QTest::newRow("line separator")
            << u"a\u2028"_s << OptionalText(u"\u2028"_s) << OptionalText(u"a"_s) << true;
        QTest::newRow("invisible characters after text")
            << u"Done.\u200B\u2060\uFEFF"_s << OptionalText(u"."_s) << OptionalText(u"."_s)
            << false;
        QTest::newRow("joiner after a letter stays with it")
            << u"a\u200D"_s << OptionalText(u"a\u200D"_s) << OptionalText(u"a\u200D"_s) << false;
        QTest::newRow("joiners after a line feed")
            << u"Hi.\n\u200C\u200D"_s << OptionalText(u"\n"_s) << OptionalText(u"."_s) << true;
        QTest::newRow("emoji joined into one character")
            << u"hi \U0001F468\u200D\U0001F469\u200D\U0001F467"_s
            << OptionalText(u"\U0001F468\u200D\U0001F469\u200D\U0001F467"_s)
            << OptionalText(u"\U0001F468\u200D\U0001F469\u200D\U0001F467"_s) << false;
        QTest::newRow("flag") << u"go \U0001F1EB\U0001F1F7"_s
                              << OptionalText(u"\U0001F1EB\U0001F1F7"_s)
                              << OptionalText(u"\U0001F1EB\U0001F1F7"_s) << false;
        QTest::newRow("decomposed letter equals precomposed")
            << u"caf\u0065\u0301"_s << OptionalText(u"\u00E9"_s) << OptionalText(u"\u00E9"_s)
            << false;
    }
    void readsContextBeforeCursor() {
        QFETCH(QString, before);
        QFETCH(OptionalText, previous);
        QFETCH(OptionalText, previousNonWhitespace);
        QFETCH(bool, lineBreak);
        const auto context = CursorTextContext::fromTextBeforeCursor(before);
        QCOMPARE(context, (CursorTextContext{character(previous), character(previousNonWhitespace),
                                             lineBreak}));
    }

    void adaptsEdgeCases_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("transcript");
        QTest::addColumn<QString>("expected");
        QTest::newRow("only invisible characters")
            << u"\u200B\u200C\u200D\u2060"_s << u"Hello"_s << u"Hello"_s;
        QTest::newRow("tab") << u"abc\t"_s << u"Hello"_s << u"hello"_s;
        QTest::newRow("line feed alone") << u"\n"_s << u"Hello"_s << u"Hello"_s;
        QTest::newRow("CRLF") << u"Dear all,\r\n"_s << u"Thanks"_s << u"Thanks"_s;
        QTest::newRow("lower-case start still spaced") << u"foo"_s << u"bar"_s << u" bar"_s;
        QTest::newRow("slash before a space keeps the capital")
            << u"and/ "_s << u"Then"_s << u"Then"_s;
        QTest::newRow("slash right before keeps the capital and spaces")
            << u"and/"_s << u"Then"_s << u" Then"_s;
        QTest::newRow("opener lower-cases") << u"see \u2018"_s << u"Fine"_s << u"fine"_s;
        QTest::newRow("straight single quote is no opener")
            << u"see '"_s << u"Fine"_s << u" fine"_s;
        QTest::newRow("OK before a full stop") << u"foo"_s << u"OK."_s << u" ok."_s;
        QTest::newRow("OK before a letter") << u"foo"_s << u"OKish"_s << u" oKish"_s;
        QTest::newRow("OK before an emoji") << u"foo"_s << u"OK\U0001F44D"_s << u" ok\U0001F44D"_s;
        QTest::newRow("OK before a combining mark is no OK")
            << u"foo"_s << u"OK\u0301A"_s << u" oK\u0301A"_s;
        QTest::newRow("full lower-case mapping")
            << u"in"_s << u"\u0130stanbul"_s << u" i\u0307stanbul"_s;
        QTest::newRow("decomposed capital") << u"foo"_s << u"E\u0301lan"_s << u" e\u0301lan"_s;
        QTest::newRow("emoji starts the transcript")
            << u"foo"_s << u"\U0001F44D Great"_s << u" \U0001F44D Great"_s;
        QTest::newRow("after an emoji") << u"nice \U0001F44D"_s << u"Thanks"_s << u" thanks"_s;
        QTest::newRow("title-case letter is not upper-case")
            << u"foo"_s << u"\u01C5ungla"_s << u" \u01C5ungla"_s;
        QTest::newRow("transcript starting with a line feed")
            << u"foo"_s << u"\nNext"_s << u"\nNext"_s;
    }
    void adaptsEdgeCases() {
        QFETCH(QString, before);
        QFETCH(QString, transcript);
        QFETCH(QString, expected);
        QCOMPARE(transformAfter(before, transcript), expected);
    }

    void lowerCasingIgnoresTheLocale() {
        const QLocale savedLocale;
        const icu::Locale savedIcuLocale = icu::Locale::getDefault();
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale("tr", "TR"), status);
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        const QString adapted = transformAfter(u"foo"_s, u"I think"_s);
        icu::Locale::setDefault(savedIcuLocale, status);
        QLocale::setDefault(savedLocale);
        QCOMPARE(adapted, u" i think"_s);
    }

    void emptyTranscriptStaysEmptyAndIsLogged() {
        testing::LogCapture capture;
        for (const QString& before : {QString(), u"foo"_s, u"Hi.\n"_s})
            QCOMPARE(transformAfter(before, QString()), QString());
        QCOMPARE(capture.entries(u"PasteTextTransformer"_s).size(), 3);
    }

    void absentContextLeavesTranscriptUnchanged() {
        testing::LogCapture capture;
        QCOMPARE(PasteTextTransformer::transform(u"Hello"_s, std::nullopt), u"Hello"_s);
        const auto lines = capture.entries(u"PasteTextTransformer"_s);
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().message.startsWith(u"transform "_s));
        QCOMPARE(lines.first().type, QtInfoMsg);
    }

    void logLineShowsTheContext() {
        testing::LogCapture capture;
        transformAfter(u"Dear all,\n"_s, u"Thanks"_s);
        const auto lines = capture.entries(u"PasteTextTransformer"_s);
        QCOMPARE(lines.size(), 1);
        const QString& message = lines.first().message;
        QVERIFY2(message.contains(u"\"\\n\""_s), qPrintable(message));
        QVERIFY2(message.contains(u"\",\""_s), qPrintable(message));
        QVERIFY2(message.contains(u"true"_s), qPrintable(message));
        QVERIFY2(!message.contains(QLatin1Char('\n')), qPrintable(message));
    }

    void canonicallyEquivalentContextsAreOneInASet() {
        QSet<CursorTextContext> contexts;
        contexts << CursorTextContext::fromTextBeforeCursor(u"caf\u00E9"_s)
                 << CursorTextContext::fromTextBeforeCursor(u"cafe\u0301"_s)
                 << CursorTextContext::fromTextBeforeCursor(u"cafe"_s)
                 << CursorTextContext::fromTextBeforeCursor(u"caf\u00E9\n"_s);
        QCOMPARE(contexts.size(), 3);
    }

    void longTextBeforeCursorIsReadFromItsEnd() {
        const QString before = QString(200000, u'x') + u"\U0001F600 \n"_s;
        const auto context = CursorTextContext::fromTextBeforeCursor(before);
        QCOMPARE(context.previousNonWhitespaceCharacter, TextCharacter(u"\U0001F600"_s));
        QVERIFY(context.hasLineBreakBeforeCursor);
    }
};

QTEST_GUILESS_MAIN(TestPasteTextTransformer)
#include "tst_paste_text_transformer.moc"
