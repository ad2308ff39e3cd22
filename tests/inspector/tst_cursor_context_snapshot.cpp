// The snapshot record: its JSON file format, decoding, file names and writing, and the replay of
// the paste rules on it.

#include "inspector/cursor_context_snapshot.h"
#include "inspector/snapshot_file.h"
#include "inspector/snapshot_json.h"
#include "snapshot_fixtures.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace tavrel;
using namespace tavrel::fixtures;

namespace {

using M = CursorContextMethod;

QJsonObject decodedObject(const QByteArray& json) {
    return QJsonDocument::fromJson(json).object();
}

QByteArray withoutKey(const QByteArray& json, const QStringList& path) {
    QJsonObject root = decodedObject(json);
    if (path.size() == 1) {
        root.remove(path[0]);
    } else {
        QJsonObject inner = root.value(path[0]).toObject();
        inner.remove(path[1]);
        root.insert(path[0], inner);
    }
    return QJsonDocument(root).toJson();
}

QByteArray withValue(const QByteArray& json, const QStringList& path, const QJsonValue& value) {
    QJsonObject root = decodedObject(json);
    if (path.size() == 1) {
        root.insert(path[0], value);
    } else {
        QJsonObject inner = root.value(path[0]).toObject();
        inner.insert(path[1], value);
        root.insert(path[0], inner);
    }
    return QJsonDocument(root).toJson();
}

CursorContextSnapshot withClasses(const QStringList& classes) {
    CursorContextSnapshot snapshot = textAreaSnapshot();
    snapshot.element.domClassList = classes;
    return snapshot;
}

} // namespace

class TestCursorContextSnapshot : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void encodesTheFileFormat() {
        QCOMPARE(QString::fromUtf8(encodeSnapshot(textAreaSnapshot())),
                 QString::fromUtf8(golden(QStringLiteral("text_area_snapshot.json"))));
    }

    void writesExportedFieldsAndMarksOnlyWhenPresent() {
        CursorContextSnapshot snapshot = textAreaSnapshot();
        snapshot.tree.reset();
        QJsonObject plain = decodedObject(encodeSnapshot(snapshot));
        for (const char* key : {"tree", "expectedResult", "note", "isPasswordField", "isCutShort"})
            QVERIFY2(!plain.contains(QLatin1String(key)), key);
        snapshot.expectedResult = QStringLiteral("  ");
        snapshot.note = QStringLiteral("n");
        snapshot.isCutShort = true;
        const QJsonObject exported = decodedObject(encodeSnapshot(snapshot));
        QCOMPARE(exported.value(QStringLiteral("expectedResult")).toString(), QStringLiteral("  "));
        QCOMPARE(exported.value(QStringLiteral("note")).toString(), QStringLiteral("n"));
        QCOMPARE(exported.value(QStringLiteral("isCutShort")).toBool(), true);
    }

    void roundTrips() {
        CursorContextSnapshot snapshot = textAreaSnapshot();
        snapshot.note = QStringLiteral("line\none \u00e9\U0001F600");
        snapshot.expectedResult = QStringLiteral("\n");
        snapshot.isPasswordField = true;
        CursorContextSnapshot::TreeNode child;
        child.id = QStringLiteral("root.0");
        child.isTruncated = true;
        snapshot.tree->children = QList<CursorContextSnapshot::TreeNode>{child};
        const QByteArray json = encodeSnapshot(snapshot);
        const CursorContextSnapshot decoded = decodeSnapshot(json);
        QCOMPARE(decoded.id, snapshot.id);
        QCOMPARE(decoded.capturedAt, snapshot.capturedAt);
        QVERIFY(decoded.app == snapshot.app);
        QVERIFY(decoded.element == snapshot.element);
        QVERIFY(decoded.strategies == snapshot.strategies);
        QVERIFY(decoded.ancestors == snapshot.ancestors);
        QVERIFY(decoded.attributes == snapshot.attributes);
        QVERIFY(decoded.tree == snapshot.tree);
        QCOMPARE(decoded.note, snapshot.note);
        QCOMPARE(decoded.expectedResult, snapshot.expectedResult);
        QCOMPARE(decoded.isPasswordField, true);
        QCOMPARE(encodeSnapshot(decoded), json);
    }

    void rejectsTextsWithoutUnicodeForm() {
        CursorContextSnapshot snapshot = textAreaSnapshot();
        snapshot.note = QString(QChar(0xD800));
        QVERIFY_THROWS_EXCEPTION(SnapshotCodingError, encodeSnapshot(snapshot));
    }

    void decodingFails_data() {
        QTest::addColumn<QByteArray>("json");
        const QByteArray golden = fixtures::golden(QStringLiteral("text_area_snapshot.json"));
        QTest::newRow("not JSON") << QByteArray("{\"id\":");
        QTest::newRow("an array") << QByteArray("[]");
        QTest::newRow("no id") << withoutKey(golden, {QStringLiteral("id")});
        QTest::newRow("no strategies") << withoutKey(golden, {QStringLiteral("strategies")});
        QTest::newRow("no sample text") << withoutKey(golden, {QStringLiteral("sampleText")});
        QTest::newRow("no domClassList")
            << withoutKey(golden, {QStringLiteral("element"), QStringLiteral("domClassList")});
        QTest::newRow("no isTruncated")
            << withoutKey(golden, {QStringLiteral("tree"), QStringLiteral("isTruncated")});
        QTest::newRow("no pid") << withoutKey(golden,
                                              {QStringLiteral("app"), QStringLiteral("pid")});
        QTest::newRow("pid as text") << withValue(
            golden, {QStringLiteral("app"), QStringLiteral("pid")}, QStringLiteral("42"));
        QTest::newRow("pid beyond 32 bits")
            << withValue(golden, {QStringLiteral("app"), QStringLiteral("pid")}, double(1LL << 40));
        QTest::newRow("fractional count") << withValue(
            golden, {QStringLiteral("element"), QStringLiteral("numberOfCharacters")}, 1.5);
        QTest::newRow("role as number")
            << withValue(golden, {QStringLiteral("element"), QStringLiteral("role")}, 3);
        QTest::newRow("null note") << withValue(golden, {QStringLiteral("note")}, QJsonValue());
        QTest::newRow("id not a UUID")
            << withValue(golden, {QStringLiteral("id")}, QStringLiteral("not-a-uuid"));
        QTest::newRow("date with a zone offset") << withValue(
            golden, {QStringLiteral("capturedAt")}, QStringLiteral("2026-01-31T09:15:00+01:00"));
        QTest::newRow("date out of range") << withValue(golden, {QStringLiteral("capturedAt")},
                                                        QStringLiteral("2026-02-31T09:15:00Z"));
    }

    void decodingFails() {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(SnapshotCodingError, decodeSnapshot(json));
    }

    void namesFiles_data() {
        QTest::addColumn<std::optional<QString>>("bundleIdentifier");
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<std::optional<QString>>("role");
        QTest::addColumn<QString>("fileName");
        const auto none = std::optional<QString>();
        QTest::newRow("identifier first")
            << std::optional(QStringLiteral("com.example.editor"))
            << std::optional(QStringLiteral("Ed")) << std::optional(QStringLiteral("AXTextArea"))
            << QStringLiteral("com.example.editor_AXTextArea_2026-01-31T091500.json");
        QTest::newRow("name with a slash")
            << none << std::optional(QStringLiteral("A/B"))
            << std::optional(QStringLiteral("AXTextField"))
            << QStringLiteral("A-B_AXTextField_2026-01-31T091500.json");
        QTest::newRow("nothing known")
            << none << none << none << QStringLiteral("unknown_element_2026-01-31T091500.json");
        QTest::newRow("role cannot leave the folder")
            << std::optional(QStringLiteral("app")) << none << std::optional(QStringLiteral("../x"))
            << QStringLiteral("app_..-x_2026-01-31T091500.json");
    }

    void namesFiles() {
        QFETCH(std::optional<QString>, bundleIdentifier);
        QFETCH(std::optional<QString>, name);
        QFETCH(std::optional<QString>, role);
        QFETCH(QString, fileName);
        CursorContextSnapshot snapshot = textAreaSnapshot();
        snapshot.app.bundleIdentifier = bundleIdentifier;
        snapshot.app.name = name;
        snapshot.element.role = role;
        // A local time is named in UTC.
        snapshot.capturedAt = january31().toOffsetFromUtc(3600);
        QCOMPARE(snapshotFileName(snapshot), fileName);
    }

    void writesUserOnlyFilesAtomically() {
        QTemporaryDir home;
        const QString folder = home.filePath(QStringLiteral("data/PasteContextSnapshots"));
        CursorContextSnapshot snapshot = textAreaSnapshot();
        const QString first = writeSnapshotFile(folder, snapshot);
        snapshot.note = QStringLiteral("second");
        const QString second = writeSnapshotFile(folder, snapshot);
        QCOMPARE(second, first);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                 QStringList{snapshotFileName(snapshot)});
        QFile file(second);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), encodeSnapshot(snapshot));
        QCOMPARE(file.permissions() & ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(QFile::permissions(folder) &
                     ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void failedWriteLeavesNoFile() {
        QTemporaryDir home;
        QFile blocker(home.filePath(QStringLiteral("taken")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString folder = home.filePath(QStringLiteral("taken/PasteContextSnapshots"));
        QVERIFY_THROWS_EXCEPTION(Error, writeSnapshotFile(folder, textAreaSnapshot()));
        QCOMPARE(QDir(home.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("taken")});
    }

    void replaysTheRules_data() {
        QTest::addColumn<CursorContextSnapshot>("snapshot");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<std::optional<M>>("method");
        QTest::addColumn<std::optional<QString>>("before");

        QTest::newRow("default rule, native value read")
            << textAreaSnapshot() << QStringLiteral("Default") << std::optional<M>(M::nativeValue)
            << std::optional(QStringLiteral("Hello "));

        CursorContextSnapshot quill = withClasses({QStringLiteral("ql-blank")});
        for (auto& strategy : quill.strategies)
            strategy.textBeforeCursor.reset();
        QTest::newRow("empty-field method first reads though nothing has text")
            << quill << QStringLiteral("Empty Quill editor") << std::optional<M>(M::emptyField)
            << std::optional(QString());

        CursorContextSnapshot rich = textAreaSnapshot();
        rich.attributes << CursorContextSnapshot::AttributeReading{QStringLiteral("ChromeAXNodeId"),
                                                                   QStringLiteral("7")};
        rich.tree->children = QList<CursorContextSnapshot::TreeNode>{{}};
        setReading(rich, M::childrenTreeWalk, QStringLiteral("walked"));
        QTest::newRow("first method without text falls through")
            << rich << QStringLiteral("Chromium rich text editor")
            << std::optional<M>(M::childrenTreeWalk) << std::optional(QStringLiteral("walked"));

        CursorContextSnapshot leaf = rich;
        leaf.tree->children = QList<CursorContextSnapshot::TreeNode>{};
        QTest::newRow("empty children list is no children")
            << leaf << QStringLiteral("Default") << std::optional<M>(M::nativeValue)
            << std::optional(QStringLiteral("Hello "));

        CursorContextSnapshot noTree = rich;
        noTree.tree.reset();
        QTest::newRow("no tree is no children")
            << noTree << QStringLiteral("Default") << std::optional<M>(M::nativeValue)
            << std::optional(QStringLiteral("Hello "));

        CursorContextSnapshot nothing = textAreaSnapshot();
        setReading(nothing, M::nativeValue, std::nullopt);
        QTest::newRow("no method reads: rule only")
            << nothing << QStringLiteral("Default") << std::optional<M>()
            << std::optional<QString>();

        CursorContextSnapshot duplicate = textAreaSnapshot();
        duplicate.strategies.prepend({M(M::nativeValue).displayName(), QString(), {}, {}});
        QTest::newRow("only the first entry of a name counts")
            << duplicate << QStringLiteral("Default") << std::optional<M>()
            << std::optional<QString>();

        CursorContextSnapshot markers = textAreaSnapshot();
        markers.attributes.removeAt(1);
        setReading(markers, M::textMarkerSelection, QStringLiteral("from the top"));
        QTest::newRow("no character cursor: second method")
            << markers << QStringLiteral("No character cursor")
            << std::optional<M>(M::textMarkerSelection)
            << std::optional(QStringLiteral("from the top"));
    }

    void replaysTheRules() {
        QFETCH(CursorContextSnapshot, snapshot);
        QFETCH(QString, rule);
        QFETCH(std::optional<M>, method);
        QFETCH(std::optional<QString>, before);
        const CursorContextResolution resolution = snapshot.productionResolution();
        QCOMPARE(resolution.rule().name, rule);
        QVERIFY(resolution.method() == method);
        const auto reading = resolution.reading();
        QCOMPARE(reading ? std::optional(reading->textBeforeCursor) : std::nullopt, before);
    }

    void readsPerMethod() {
        CursorContextSnapshot snapshot = textAreaSnapshot();
        snapshot.strategies.removeLast();
        QVERIFY(snapshot.reading(M::emptyField) == (CursorReading{QString(), QString()}));
        QVERIFY(snapshot.reading(M::nativeValue) ==
                (CursorReading{QStringLiteral("Hello "), QStringLiteral("world")}));
        QVERIFY(!snapshot.reading(M::childrenTreeWalk));
        setReading(snapshot, M::nativeValue, std::nullopt);
        QVERIFY(!snapshot.reading(M::nativeValue));
    }

    void labelsRoles_data() {
        QTest::addColumn<std::optional<QString>>("role");
        QTest::addColumn<std::optional<QString>>("subrole");
        QTest::addColumn<QString>("label");
        const auto none = std::optional<QString>();
        QTest::newRow("role") << std::optional(QStringLiteral("AXTextArea")) << none
                              << QStringLiteral("AXTextArea");
        QTest::newRow("both") << std::optional(QStringLiteral("AXButton"))
                              << std::optional(QStringLiteral("AXCloseButton"))
                              << QStringLiteral("AXButton / AXCloseButton");
        QTest::newRow("subrole") << none << std::optional(QStringLiteral("AXSecureTextField"))
                                 << QStringLiteral("AXSecureTextField");
        QTest::newRow("neither") << none << none << QString();
    }

    void labelsRoles() {
        QFETCH(std::optional<QString>, role);
        QFETCH(std::optional<QString>, subrole);
        QFETCH(QString, label);
        CursorContextSnapshot::ElementSummary summary;
        summary.role = role;
        summary.subrole = subrole;
        QCOMPARE(summary.roleLabel(), label);
    }
};

QTEST_GUILESS_MAIN(TestCursorContextSnapshot)
#include "tst_cursor_context_snapshot.moc"
