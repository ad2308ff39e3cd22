#include "core/settings_store.h"
#include "transcription/language_codes.h"
#include "transcription/legacy_settings_migration.h"
#include "transcription/transcription_settings.h"

#include <QTest>

using namespace tavrel;

namespace {

using Values = QVariantMap;

std::unique_ptr<SettingsStore> storeWith(const Values& values) {
    auto store = SettingsStore::inMemory();
    for (auto it = values.begin(); it != values.end(); ++it)
        store->setValue(it.key(), it.value());
    return store;
}

Values storedValues(const SettingsStore& store) {
    Values values;
    for (const QString& key : store.keys())
        values.insert(key, store.value(key));
    return values;
}

const QString provider = QStringLiteral("transcription.provider");
const QString scribeLanguage = QStringLiteral("transcription.scribeV2.languageCode");
const QString scribeEdit = QStringLiteral("transcription.scribeV2.transcriptEdit");
const QString voxtralLanguage = QStringLiteral("transcription.voxtral.languageCode");
const QString retiredLanguage = QStringLiteral("transcription.scribeV2Realtime.languageCode");
const QString retiredEdit = QStringLiteral("transcription.scribeV2Realtime.transcriptEdit");
const QString retiredSecondary =
    QStringLiteral("transcription.scribeV2Realtime.secondaryLanguages");

QString repeated(const QString& text, int times) {
    QString result;
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

} // namespace

Q_DECLARE_METATYPE(TranscriptionSettings)
Q_DECLARE_METATYPE(std::optional<QString>)

class TestTranscriptionSettings : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void providerAcceptsExactlyItsRawValues_data() {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<int>("expected"); // -1: none
        QTest::newRow("scribe") << "scribe_v2" << int(TranscriptionProvider::scribeV2);
        QTest::newRow("voxtral") << "voxtral_mini" << int(TranscriptionProvider::voxtral);
        QTest::newRow("retired") << "voxtral_mini_realtime" << -1;
        QTest::newRow("other case") << "Scribe_v2" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void providerAcceptsExactlyItsRawValues() {
        QFETCH(QString, raw);
        QFETCH(int, expected);
        const auto parsed = transcriptionProviderFromRawValue(raw);
        QCOMPARE(parsed ? int(*parsed) : -1, expected);
    }

    void providerNamesAndKeys() {
        QCOMPARE(displayName(TranscriptionProvider::scribeV2), QStringLiteral("Scribe v2"));
        QCOMPARE(displayName(TranscriptionProvider::voxtral), QStringLiteral("Voxtral 3"));
        QCOMPARE(apiKeyProvider(TranscriptionProvider::scribeV2), APIKeyProvider::elevenLabs);
        QCOMPARE(apiKeyProvider(TranscriptionProvider::voxtral), APIKeyProvider::mistral);
    }

    void readsSettingsForTheChosenProvider_data() {
        QTest::addColumn<Values>("stored");
        QTest::addColumn<TranscriptionSettings>("expected");
        const auto scribe = TranscriptionProvider::scribeV2;
        const auto voxtral = TranscriptionProvider::voxtral;
        const QString longEdit = repeated(QStringLiteral("abcde"), 500);

        QTest::newRow("nothing stored") << Values{} << TranscriptionSettings{scribe, {}, {}};
        QTest::newRow("unknown provider means ElevenLabs")
            << Values{{provider, "whisper"}, {scribeLanguage, "fr"}}
            << TranscriptionSettings{scribe, {}, QStringLiteral("fr")};
        QTest::newRow("retired provider value means ElevenLabs")
            << Values{{provider, "voxtral_mini_realtime"}} << TranscriptionSettings{scribe, {}, {}};
        QTest::newRow("ElevenLabs instruction trimmed")
            << Values{{scribeEdit, "\n\n  Fix names. \t"}}
            << TranscriptionSettings{scribe, QStringLiteral("Fix names."), {}};
        QTest::newRow("long instruction cut after the blank lines")
            << Values{{scribeEdit, "\n\n" + longEdit}}
            << TranscriptionSettings{scribe, longEdit.left(2000), {}};
        QTest::newRow("instruction of spaces only is not sent")
            << Values{{scribeEdit, "     "}} << TranscriptionSettings{scribe, {}, {}};
        QTest::newRow("language passed on with its spaces")
            << Values{{scribeLanguage, " de "}}
            << TranscriptionSettings{scribe, {}, QStringLiteral(" de ")};
        QTest::newRow("empty language means none")
            << Values{{scribeLanguage, ""}} << TranscriptionSettings{scribe, {}, {}};
        QTest::newRow("language outside the list passed on")
            << Values{{scribeLanguage, "tlh"}}
            << TranscriptionSettings{scribe, {}, QStringLiteral("tlh")};
        QTest::newRow("Mistral ignores the ElevenLabs instruction and language")
            << Values{{provider, "voxtral_mini"},
                      {scribeEdit, "Fix names."},
                      {scribeLanguage, "fr"},
                      {voxtralLanguage, "it"}}
            << TranscriptionSettings{voxtral, {}, QStringLiteral("it")};
        QTest::newRow("Mistral without language")
            << Values{{provider, "voxtral_mini"}, {scribeLanguage, "fr"}}
            << TranscriptionSettings{voxtral, {}, {}};
    }
    void readsSettingsForTheChosenProvider() {
        QFETCH(Values, stored);
        QFETCH(TranscriptionSettings, expected);
        const auto store = storeWith(stored);
        const TranscriptionSettings settings = readTranscriptionSettings(*store);
        QCOMPARE(int(settings.provider), int(expected.provider));
        QCOMPARE(settings.transcriptEdit, expected.transcriptEdit);
        QCOMPARE(settings.languageCode, expected.languageCode);
    }

    // Characters as the user sees them: a cut never splits one.
    void instructionCutKeepsWholeCharacters_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        const QString base = repeated(QStringLiteral("a"), 1999);
        const QString decomposedE = QStringLiteral("e\u0301");
        const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
        QTest::newRow("combining accent") << base + decomposedE + "xyz" << base + decomposedE;
        QTest::newRow("emoji sequence") << base + family + family << base + family;
        QTest::newRow("2000 accented letters fit")
            << repeated(decomposedE, 2000) << repeated(decomposedE, 2000);
        QTest::newRow("flags") << repeated(QStringLiteral("\U0001F1EB\U0001F1F7"), 2001)
                               << repeated(QStringLiteral("\U0001F1EB\U0001F1F7"), 2000);
    }
    void instructionCutKeepsWholeCharacters() {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        const auto store = storeWith({{scribeEdit, stored}});
        QCOMPARE(readTranscriptionSettings(*store).transcriptEdit, expected);
    }

    void settingsAreReadAfreshEveryTime() {
        const auto store = storeWith({{provider, "voxtral_mini"}});
        QCOMPARE(int(readTranscriptionSettings(*store).provider),
                 int(TranscriptionProvider::voxtral));
        store->setValue(provider, QStringLiteral("scribe_v2"));
        QCOMPARE(int(readTranscriptionSettings(*store).provider),
                 int(TranscriptionProvider::scribeV2));
    }

    void migratesRetiredSettings_data() {
        QTest::addColumn<Values>("before");
        QTest::addColumn<Values>("after");
        QTest::newRow("nothing stored") << Values{} << Values{};
        QTest::newRow("retired Mistral provider")
            << Values{{provider, "voxtral_mini_realtime"}} << Values{{provider, "voxtral_mini"}};
        QTest::newRow("retired ElevenLabs provider")
            << Values{{provider, "scribe_v2_realtime"}} << Values{{provider, "scribe_v2"}};
        QTest::newRow("unknown provider kept")
            << Values{{provider, "whisper"}} << Values{{provider, "whisper"}};
        QTest::newRow("language moves to its successor")
            << Values{{retiredLanguage, "fr"}} << Values{{scribeLanguage, "fr"}};
        QTest::newRow("set successor kept, retired key removed")
            << Values{{retiredLanguage, "fr"}, {scribeLanguage, "de"}}
            << Values{{scribeLanguage, "de"}};
        QTest::newRow("empty successor filled")
            << Values{{retiredLanguage, "fr"}, {scribeLanguage, ""}}
            << Values{{scribeLanguage, "fr"}};
        QTest::newRow("instruction moves") << Values{{retiredEdit, "Use British spelling"}}
                                           << Values{{scribeEdit, "Use British spelling"}};
        QTest::newRow("number reads as its text")
            << Values{{retiredEdit, 42}} << Values{{scribeEdit, "42"}};
        QTest::newRow("secondary languages removed")
            << Values{{retiredSecondary, "de"}} << Values{};
        QTest::newRow("list under a retired key stays")
            << Values{{retiredSecondary, QStringList{"de", "it"}}}
            << Values{{retiredSecondary, QStringList{"de", "it"}}};
        QTest::newRow("data under a retired key stays")
            << Values{{retiredLanguage, QByteArray("fr")}}
            << Values{{retiredLanguage, QByteArray("fr")}};
        QTest::newRow("everything at once")
            << Values{{provider, "scribe_v2_realtime"},
                      {retiredLanguage, "fr"},
                      {retiredEdit, "Short"},
                      {retiredSecondary, "de"},
                      {scribeEdit, "Kept"}}
            << Values{{provider, "scribe_v2"}, {scribeLanguage, "fr"}, {scribeEdit, "Kept"}};
    }
    void migratesRetiredSettings() {
        QFETCH(Values, before);
        QFETCH(Values, after);
        const auto store = storeWith(before);
        migrateLegacyProviderSetting(*store);
        migrateLegacyTranscriptionKeys(*store);
        QCOMPARE(storedValues(*store), after);
        migrateLegacyProviderSetting(*store);
        migrateLegacyTranscriptionKeys(*store);
        QCOMPARE(storedValues(*store), after);
    }

    void migrationSurvivesTheSettingsFile() {
        const QString path = QDir::temp().filePath(QStringLiteral("tavrel-migration-test.ini"));
        QFile::remove(path);
        {
            auto file = SettingsStore::atPath(path);
            file->setValue(retiredLanguage, QStringLiteral("fr"));
            file->setValue(retiredEdit, 7);
            file->setValue(retiredSecondary, QStringList{QStringLiteral("de")});
        }
        auto file = SettingsStore::atPath(path);
        migrateLegacyTranscriptionKeys(*file);
        QCOMPARE(file->string(scribeLanguage), QStringLiteral("fr"));
        QCOMPARE(file->string(scribeEdit), QStringLiteral("7"));
        QVERIFY(!file->contains(retiredLanguage));
        QVERIFY(file->contains(retiredSecondary));
        QFile::remove(path);
    }

    void englishMistralListStartsWithArabicChineseDutchEnglish() {
        const QStringList codes = voxtralLanguageCodes();
        QCOMPARE(codes.size(), 13);
        QCOMPARE(codes.mid(0, 4), (QStringList{"ar", "zh", "nl", "en"}));
        QCOMPARE(scribeLanguageCodes().size(), 56);
        QCOMPARE(scribeLanguageCodes().first(), QStringLiteral("af"));
    }

    void listsAreSortedOnceForTheProcess() {
        const QStringList before = voxtralLanguageCodes();
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        const QStringList after = voxtralLanguageCodes();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(after, before);
    }

    void namesFollowTheLocale_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("expected");
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        const QLocale french(QLocale::French, QLocale::France);
        const QLocale german(QLocale::German, QLocale::Germany);
        QTest::newRow("English") << "nl" << english << "Dutch";
        QTest::newRow("French capitalised") << "fr" << french << "Français";
        QTest::newRow("German") << "en" << german << "Englisch";
        QTest::newRow("no name: the code") << "qq" << english << "qq";
    }
    void namesFollowTheLocale() {
        QFETCH(QString, code);
        QFETCH(QLocale, locale);
        QFETCH(QString, expected);
        QCOMPARE(languageDisplayName(code, locale), expected);
    }

    void sortingUsesTheLocaleNamesAndCollation() {
        const QLocale french(QLocale::French, QLocale::France);
        QCOMPARE(sortedByLanguageName({"zh", "ar", "de", "en", "es", "ko"}, french),
                 (QStringList{"de", "en", "ar", "zh", "ko", "es"}));
    }
};

QTEST_GUILESS_MAIN(TestTranscriptionSettings)
#include "tst_transcription_settings.moc"
