#include "core/settings_store.h"
#include "transcription/snippet_matching.h"

#include <QTest>

using namespace tavrel;

namespace {

using Snippets = QList<Snippet>;

const QString savedSnippets = QStringLiteral("savedSnippets");

Snippet snippet(const QString& key, const QString& value, bool fullMatch = false) {
    return {key, value, fullMatch};
}

std::unique_ptr<SettingsStore> storeWith(const Snippets& snippets) {
    auto defaults = SettingsStore::inMemory();
    snippetStore(*defaults).save(snippets);
    return defaults;
}

const QLocale english(QLocale::English, QLocale::UnitedStates);
const QLocale turkish(QLocale::Turkish, QLocale::Turkey);

} // namespace

class TestSnippets : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void appliesSnippets_data() {
        QTest::addColumn<Snippets>("snippets");
        QTest::addColumn<QString>("transcript");
        QTest::addColumn<QString>("expected");
        const Snippets signOff{snippet("sign off", "Best regards")};
        const Snippets signOffFull{snippet("sign off", "Best regards", true)};

        QTest::newRow("capital goes with the trigger, punctuation stays")
            << signOff << "Thanks. Sign off!"
            << "Thanks. Best regards!";
        QTest::newRow("hyphen joins the words") << signOff << "Sign-off"
                                                << "Sign-off";
        QTest::newRow("comma and blank become one space") << signOff << "sign, off"
                                                          << "Best regards";
        QTest::newRow("upper case") << signOff << "SIGN OFF"
                                    << "Best regards";
        QTest::newRow("runs of blanks and line breaks") << signOff << "ok sign \n\t off now"
                                                        << "ok Best regards now";
        QTest::newRow("emoji between the words goes with them") << signOff << "sign \U0001F44D off"
                                                                << "Best regards";
        QTest::newRow("accent ignored") << Snippets{snippet("cafe", "coffee")} << "Un Café, svp"
                                        << "Un coffee, svp";
        QTest::newRow("decomposed accent ignored")
            << Snippets{snippet("café", "coffee")} << "Cafe\u0301!"
            << "coffee!";
        QTest::newRow("sharp s folds to ss")
            << Snippets{snippet("strasse", "road")} << "Die Straße."
            << "Die road.";
        QTest::newRow("ss matches a trigger with sharp s")
            << Snippets{snippet("Straße", "road")} << "STRASSE"
            << "road";
        QTest::newRow("ligature replaced as a whole")
            << Snippets{snippet("fine", "good")} << "all \uFB01ne"
            << "all good";
        QTest::newRow("vowel signs kept by folding still match")
            << Snippets{snippet("किताब", "book")} << "यह किताब है"
            << "यह book है";
        QTest::newRow("whole words only: plural") << Snippets{snippet("cat", "dog")} << "cats"
                                                  << "cats";
        QTest::newRow("whole words only: inside a word")
            << Snippets{snippet("cat", "dog")} << "concatenate"
            << "concatenate";
        QTest::newRow("full match replaces the whole transcript") << signOffFull << "Sign off."
                                                                  << "Best regards";
        QTest::newRow("full match never inside a longer transcript")
            << signOffFull << "Thanks, sign off."
            << "Thanks, sign off.";
        QTest::newRow("without full match the punctuation stays") << signOff << "Sign off."
                                                                  << "Best regards.";
        QTest::newRow("earlier of two overlapping triggers wins")
            << Snippets{snippet("york city", "YC"), snippet("new york", "NY")} << "new york city"
            << "NY city";
        QTest::newRow("longer trigger wins at one position")
            << Snippets{snippet("new", "N"), snippet("new york", "NY")} << "new york new"
            << "NY N";
        QTest::newRow("longer trigger as entered wins between equal keys")
            << Snippets{snippet("email", "B"), snippet("e-mail", "A")} << "my email, your E-Mail"
            << "my A, your A";
        QTest::newRow("equal triggers: the first stored wins")
            << Snippets{snippet("Ab", "first"), snippet("aB", "second")} << "ab"
            << "first";
        QTest::newRow("equal full-match triggers: the longer as entered wins")
            << Snippets{snippet("sign off", "first", true), snippet("sign-off", "second", true),
                        snippet("sign, off", "third", true)}
            << "Sign off."
            << "third";
        QTest::newRow("two matches, text between stays")
            << Snippets{snippet("brb", "be right back"), snippet("ty", "thank you")}
            << "brb, and ty!"
            << "be right back, and thank you!";
        QTest::newRow("replacement never searched again")
            << Snippets{snippet("a", "b c"), snippet("c", "X")} << "a"
            << "b c";
        QTest::newRow("replacement inserted as typed, without its blanks")
            << Snippets{snippet("  my mail ", "  Me@Example.org \n")} << "write my mail"
            << "write Me@Example.org";
        QTest::newRow("blank replacement never applies")
            << Snippets{snippet("hello", "   ")} << "hello"
            << "hello";
        QTest::newRow("punctuation-only trigger never applies")
            << Snippets{snippet("?!", "interrobang")} << "what ?! now"
            << "what ?! now";
        QTest::newRow("empty transcript") << signOff << ""
                                          << "";
        QTest::newRow("punctuation only") << signOff << "?!"
                                          << "?!";
        QTest::newRow("no snippets") << Snippets{} << "sign off"
                                     << "sign off";
        QTest::newRow("trigger is the whole transcript without the flag") << signOff << "«Sign off»"
                                                                          << "«Best regards»";
    }
    void appliesSnippets() {
        QFETCH(Snippets, snippets);
        QFETCH(QString, transcript);
        QFETCH(QString, expected);
        const auto defaults = storeWith(snippets);
        QCOMPARE(applySnippets(transcript, *defaults, english), expected);
    }

    void foldsUnderTheLocale_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("expected");
        QTest::newRow("dotted capital I, English") << "DİYARBAKIR" << english << "diyarbakir";
        QTest::newRow("dotted capital I, Turkish") << "DİYARBAKIR" << turkish << "diyarbakır";
    }
    void foldsUnderTheLocale() {
        QFETCH(QString, text);
        QFETCH(QLocale, locale);
        QFETCH(QString, expected);
        QCOMPARE(normalizeForMatching(text, locale).joined(), expected);
    }

    void normalizesWithOrigins_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("units");
        QTest::addColumn<QList<qsizetype>>("originStarts");
        QTest::newRow("blanks collapse, none at the ends")
            << "  Hi,  yo! " << QStringList{"h", "i", " ", "y", "o"}
            << QList<qsizetype>{2, 3, 5, 7, 8};
        QTest::newRow("punctuation between letters joins them")
            << "e-mail" << QStringList{"e", "m", "a", "i", "l"} << QList<qsizetype>{0, 2, 3, 4, 5};
        QTest::newRow("one character, several units")
            << "aß" << QStringList{"a", "s", "s"} << QList<qsizetype>{0, 1, 1};
        QTest::newRow("decomposed accent is one character")
            << "e\u0301t" << QStringList{"e", "t"} << QList<qsizetype>{0, 2};
        QTest::newRow("digits kept")
            << "R2-D2" << QStringList{"r", "2", "d", "2"} << QList<qsizetype>{0, 1, 3, 4};
        QTest::newRow("symbols only") << "$ % !" << QStringList{} << QList<qsizetype>{};
    }
    void normalizesWithOrigins() {
        QFETCH(QString, text);
        QFETCH(QStringList, units);
        QFETCH(QList<qsizetype>, originStarts);
        const NormalizedText normalized = normalizeForMatching(text, english);
        QCOMPARE(normalized.units, units);
        QList<qsizetype> starts;
        for (const CharacterSpan& origin : normalized.origins)
            starts << origin.start;
        QCOMPARE(starts, originStarts);
    }

    void readsTheStoredList_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<std::optional<Snippets>>("expected");
        QTest::newRow("full match absent") << QByteArray(R"([{"key":"a","value":"b"}])")
                                           << std::optional<Snippets>(Snippets{snippet("a", "b")});
        QTest::newRow("retired key alone")
            << QByteArray(R"([{"key":"a","value":"b","matchEntireSentenceOnly":true}])")
            << std::optional<Snippets>(Snippets{snippet("a", "b", true)});
        QTest::newRow("full match wins over the retired key")
            << QByteArray(
                   R"([{"key":"a","value":"b","fullMatch":false,"matchEntireSentenceOnly":true}])")
            << std::optional<Snippets>(Snippets{snippet("a", "b")});
        QTest::newRow("null full match reads the retired key")
            << QByteArray(
                   R"([{"key":"a","value":"b","fullMatch":null,"matchEntireSentenceOnly":true}])")
            << std::optional<Snippets>(Snippets{snippet("a", "b", true)});
        QTest::newRow("retired key not read when full match is set")
            << QByteArray(
                   R"([{"key":"a","value":"b","fullMatch":true,"matchEntireSentenceOnly":"x"}])")
            << std::optional<Snippets>(Snippets{snippet("a", "b", true)});
        QTest::newRow("one element without value disables all")
            << QByteArray(R"([{"key":"a","value":"b"},{"key":"c"}])") << std::optional<Snippets>();
        QTest::newRow("full match of the wrong type")
            << QByteArray(R"([{"key":"a","value":"b","fullMatch":1}])")
            << std::optional<Snippets>();
        QTest::newRow("key of the wrong type")
            << QByteArray(R"([{"key":5,"value":"b"}])") << std::optional<Snippets>();
        QTest::newRow("not an array")
            << QByteArray(R"({"key":"a","value":"b"})") << std::optional<Snippets>();
        QTest::newRow("not JSON") << QByteArray("[{") << std::optional<Snippets>();
    }
    void readsTheStoredList() {
        QFETCH(QByteArray, stored);
        QFETCH(std::optional<Snippets>, expected);
        auto defaults = SettingsStore::inMemory();
        defaults->setData(savedSnippets, stored);
        QCOMPARE(snippetStore(*defaults).load(), expected);
    }

    // The triggers are prepared once per list: every edit of the list, and a change of locale,
    // must still take effect with the very next transcript.
    void anEditTakesEffectWithTheNextTranscript() {
        auto defaults = storeWith({snippet("sign off", "Best regards")});
        const QString text = QStringLiteral("Thanks. Sign off! Ciao.");
        QCOMPARE(applySnippets(text, *defaults, english),
                 QStringLiteral("Thanks. Best regards! Ciao."));
        snippetStore(*defaults).save({snippet("sign off", "Cheers"), snippet("ciao", "bye")});
        QCOMPARE(applySnippets(text, *defaults, english), QStringLiteral("Thanks. Cheers! bye."));
        auto other = storeWith({snippet("thanks", "Thank you")});
        QCOMPARE(applySnippets(text, *other, english),
                 QStringLiteral("Thank you. Sign off! Ciao."));
        defaults->remove(savedSnippets);
        QCOMPARE(applySnippets(text, *defaults, english), text);
        auto dotless = storeWith({snippet("KIM", "who")});
        QCOMPARE(applySnippets(QStringLiteral("kim"), *dotless, english), QStringLiteral("who"));
        QCOMPARE(applySnippets(QStringLiteral("kim"), *dotless, turkish), QStringLiteral("kim"));
    }

    void anUnreadableElementDisablesEverySnippet() {
        auto defaults = SettingsStore::inMemory();
        defaults->setData(savedSnippets, R"([{"key":"a","value":"b"},{"key":"c"}])");
        QCOMPARE(applySnippets(QStringLiteral("a c"), *defaults, english), QStringLiteral("a c"));
    }

    void aTextValueIsNoList() {
        auto defaults = SettingsStore::inMemory();
        defaults->setValue(savedSnippets, QStringLiteral(R"([{"key":"a","value":"b"}])"));
        QCOMPARE(applySnippets(QStringLiteral("a"), *defaults, english), QStringLiteral("a"));
    }

    void writesTheThreeKeysAndNeverTheRetiredOne() {
        auto defaults = SettingsStore::inMemory();
        const Snippets snippets{snippet("a", "b", true), snippet("c", "d")};
        snippetStore(*defaults).save(snippets);
        const QJsonArray stored = QJsonDocument::fromJson(*defaults->data(savedSnippets)).array();
        QCOMPARE(stored.at(0).toObject(),
                 (QJsonObject{{"key", "a"}, {"value", "b"}, {"fullMatch", true}}));
        QCOMPARE(snippetStore(*defaults).load(), snippets);
    }

    void sortsIntoMatchingOrder() {
        const QList<ProcessedSnippet> processed = processSnippets(
            {snippet("x", "1"), snippet(" email ", "2"), snippet("e-mail", "3"),
             snippet("a b", "4"), snippet("ab!", "5"), snippet("...", "6"), snippet("ab", "7")},
            english);
        QStringList order;
        for (const ProcessedSnippet& s : processed)
            order << s.replacement;
        QCOMPARE(order, (QStringList{"3", "2", "4", "5", "7", "1"}));
        QCOMPARE(processed.at(1).rawKey, QStringLiteral("email"));
        QCOMPARE(processed.at(2).normalizedKey, QStringLiteral("a b"));
    }
};

QTEST_GUILESS_MAIN(TestSnippets)
#include "tst_snippets.moc"
