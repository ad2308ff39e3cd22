#include "core/settings_store.h"
#include "transcription/key_terms_store.h"
#include "transcription/transcription_provider.h"

#include <QTest>

using namespace tavrel;

namespace {

const QString savedWords = QStringLiteral("savedWords");

QByteArray json(const QStringList& words) {
    return QJsonDocument(QJsonArray::fromStringList(words)).toJson(QJsonDocument::Compact);
}

QString letters(int count, const QString& letter = QStringLiteral("a")) {
    QString word;
    for (int i = 0; i < count; ++i)
        word += letter;
    return word;
}

QStringList numberedWords(int count) {
    QStringList words;
    for (int i = 1; i <= count; ++i)
        words << QStringLiteral("word%1").arg(i);
    return words;
}

} // namespace

class TestKeyTermsStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void normalizes_data() {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("trimmed, duplicate in upper case and empty dropped")
            << QStringList{"  Tavrel ", "TAVREL", "", "Qt"} << QStringList{"Tavrel", "Qt"};
        QTest::newRow("line breaks and tabs trimmed")
            << QStringList{"\n\tKubernetes\r\n", "\u00A0Café\u2003"}
            << QStringList{"Kubernetes", "Café"};
        QTest::newRow("blank words dropped") << QStringList{"   ", "\n", "x"} << QStringList{"x"};
        QTest::newRow("50 characters kept, 51 dropped")
            << QStringList{letters(51), letters(50)} << QStringList{letters(50)};
        QTest::newRow("length counts characters, not code units")
            << QStringList{letters(50, QStringLiteral("e\u0301")),
                           letters(50, QStringLiteral("\U0001F600"))}
            << QStringList{letters(50, QStringLiteral("e\u0301")),
                           letters(50, QStringLiteral("\U0001F600"))};
        QTest::newRow("earlier one of a case pair stays")
            << QStringList{"mySQL", "MySQL", "Postgres"} << QStringList{"mySQL", "Postgres"};
        QTest::newRow("case beyond ASCII") << QStringList{"ÉCOLE", "école", "Straße", "STRASSE"}
                                           << QStringList{"ÉCOLE", "Straße", "STRASSE"};
        QTest::newRow("lower-casing ignores the locale")
            << QStringList{"İstanbul", "i\u0307stanbul", "Istanbul"}
            << QStringList{"İstanbul", "Istanbul"};
    }
    void normalizes() {
        QFETCH(QStringList, words);
        QFETCH(QStringList, expected);
        QCOMPARE(KeyTermsStore::normalizedWords(words), expected);
    }

    void loadingCleansWhatIsStored_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("missing") << QVariant() << QStringList{};
        QTest::newRow("wrapped word, its upper case, empty, second word")
            << QVariant(json({" hello ", "HELLO", "", "world"})) << QStringList{"hello", "world"};
        QTest::newRow("not an array of strings")
            << QVariant(QByteArray(R"(["a",1])")) << QStringList{};
        QTest::newRow("text instead of data")
            << QVariant(QStringLiteral(R"(["a"])")) << QStringList{};
    }
    void loadingCleansWhatIsStored() {
        QFETCH(QVariant, stored);
        QFETCH(QStringList, expected);
        auto defaults = SettingsStore::inMemory();
        if (stored.isValid())
            defaults->setValue(savedWords, stored);
        QCOMPARE(KeyTermsStore(*defaults).loadForTranscription(), expected);
    }

    void addsWords_data() {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("to an empty list, trimmed")
            << QStringList{} << " Tavrel " << QStringList{"Tavrel"};
        QTest::newRow("at the end") << QStringList{"b", "a"} << "c" << QStringList{"b", "a", "c"};
        QTest::newRow("lower case of a stored word")
            << QStringList{"Tavrel"} << "tavrel" << QStringList{"Tavrel"};
        QTest::newRow("51 characters") << QStringList{"x"} << letters(51) << QStringList{"x"};
        QTest::newRow("exactly 50 characters")
            << QStringList{"x"} << letters(50) << QStringList{"x", letters(50)};
        QTest::newRow("blank") << QStringList{"x"} << "  " << QStringList{"x"};
        QTest::newRow("stored list cleaned too")
            << QStringList{" a ", "A", "b"} << "c" << QStringList{"a", "b", "c"};
    }
    void addsWords() {
        QFETCH(QStringList, stored);
        QFETCH(QString, word);
        QFETCH(QStringList, expected);
        auto defaults = SettingsStore::inMemory();
        if (!stored.isEmpty())
            defaults->setData(savedWords, json(stored));
        QCOMPARE(KeyTermsStore(*defaults).addWord(word), expected);
        QCOMPARE(defaults->data(savedWords), json(expected));
    }

    void undecodableDataIsOverwrittenByAnAdd() {
        auto defaults = SettingsStore::inMemory();
        defaults->setData(savedWords, QByteArray("{broken"));
        QCOMPARE(KeyTermsStore(*defaults).addWord(QStringLiteral("new")), QStringList{"new"});
        QCOMPARE(defaults->data(savedWords), QByteArray(R"(["new"])"));
    }

    void removesExactMatchesOnly_data() {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("exact") << QStringList{"a", "b", "c"} << "b" << QStringList{"a", "c"};
        QTest::newRow("other case removes nothing but stores the clean list")
            << QStringList{" Tavrel", "TAVREL", "Qt"} << "tavrel" << QStringList{"Tavrel", "Qt"};
        QTest::newRow("missing word") << QStringList{"a"} << "z" << QStringList{"a"};
    }
    void removesExactMatchesOnly() {
        QFETCH(QStringList, stored);
        QFETCH(QString, word);
        QFETCH(QStringList, expected);
        auto defaults = SettingsStore::inMemory();
        defaults->setData(savedWords, json(stored));
        QCOMPARE(KeyTermsStore(*defaults).removeWord(word), expected);
        QCOMPARE(defaults->data(savedWords), json(expected));
    }

    void renames_data() {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("oldWord");
        QTest::addColumn<QString>("newWord");
        QTest::addColumn<QStringList>("expected"); // empty: refused
        const QStringList words{"alpha", "Beta", "gamma"};
        QTest::newRow("in place") << words << "Beta"
                                  << "delta" << QStringList{"alpha", "delta", "gamma"};
        QTest::newRow("own upper case wrapped in spaces")
            << words << "Beta"
            << "  BETA " << QStringList{"alpha", "BETA", "gamma"};
        QTest::newRow("equal to another word ignoring case") << words << "Beta"
                                                             << "GAMMA" << QStringList{};
        QTest::newRow("blank") << words << "Beta"
                               << " \n"
                               << QStringList{};
        QTest::newRow("51 characters") << words << "Beta" << letters(51) << QStringList{};
        QTest::newRow("50 characters")
            << words << "Beta" << letters(50) << QStringList{"alpha", letters(50), "gamma"};
        QTest::newRow("old word missing stores the clean list")
            << QStringList{"alpha ", "ALPHA"} << "omega"
            << "psi" << QStringList{"alpha"};
    }
    void renames() {
        QFETCH(QStringList, stored);
        QFETCH(QString, oldWord);
        QFETCH(QString, newWord);
        QFETCH(QStringList, expected);
        auto defaults = SettingsStore::inMemory();
        defaults->setData(savedWords, json(stored));
        const auto renamed = KeyTermsStore(*defaults).renameWord(oldWord, newWord);
        if (expected.isEmpty()) {
            QVERIFY(!renamed);
            QCOMPARE(defaults->data(savedWords), json(stored));
        } else {
            QCOMPARE(renamed, expected);
            QCOMPARE(defaults->data(savedWords), json(expected));
        }
    }

    void transcriptionTakesTheLastThousandWords() {
        auto defaults = SettingsStore::inMemory();
        const QStringList words = numberedWords(1200);
        defaults->setData(savedWords, json(words));
        const QStringList terms = KeyTermsStore(*defaults).loadForTranscription();
        QCOMPARE(terms, words.mid(200));
        QCOMPARE(defaults->data(savedWords), json(words));
    }

    void voxtralIgnoresPhrasesAndCommas_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("ignored");
        QTest::newRow("two-word name") << "Ada Lovelace" << true;
        QTest::newRow("comma") << "foo,bar" << true;
        QTest::newRow("tab") << "foo\tbar" << true;
        QTest::newRow("line break") << "foo\nbar" << true;
        QTest::newRow("no-break space") << "foo\u00A0bar" << true;
        QTest::newRow("ideographic space") << "foo\u3000bar" << true;
        QTest::newRow("apostrophe") << "O'Neill" << false;
        QTest::newRow("hyphen") << "e-mail" << false;
        QTest::newRow("accented") << "Éluard" << false;
        QTest::newRow("ideographic comma") << "东京、大阪" << false;
    }
    void voxtralIgnoresPhrasesAndCommas() {
        QFETCH(QString, word);
        QFETCH(bool, ignored);
        const auto reason = ignoredReason(TranscriptionProvider::voxtral, word);
        QCOMPARE(reason.has_value(), ignored);
        if (reason)
            QCOMPARE(*reason, QStringLiteral("Ignored by Voxtral 3: only single words without "
                                             "commas are supported."));
        QVERIFY(!ignoredReason(TranscriptionProvider::scribeV2, word));
    }
};

QTEST_GUILESS_MAIN(TestKeyTermsStore)
#include "tst_key_terms_store.moc"
