#include "inspector/snapshot_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimeZone>
#include <cmath>
#include <limits>

namespace tavrel {

namespace {

using Snapshot = CursorContextSnapshot;

const QString dateFormat = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'");

QJsonValue text(const QString& value) {
    if (!QStringView(value).isValidUtf16())
        throw SnapshotCodingError(QStringLiteral("A text of the snapshot is not valid Unicode."));
    return value;
}

QJsonArray texts(const QStringList& values) {
    QJsonArray array;
    for (const QString& value : values)
        array.append(text(value));
    return array;
}

void insertText(QJsonObject& object, const QString& key, const std::optional<QString>& value) {
    if (value)
        object.insert(key, text(*value));
}

void insertInteger(QJsonObject& object, const QString& key, const std::optional<qint64>& value) {
    if (value)
        object.insert(key, *value);
}

QJsonObject encodeRange(const Snapshot::RangeInfo& range) {
    return {{QStringLiteral("location"), range.location}, {QStringLiteral("length"), range.length}};
}

void insertRange(QJsonObject& object, const std::optional<Snapshot::RangeInfo>& range) {
    if (range)
        object.insert(QStringLiteral("selectedRange"), encodeRange(*range));
}

QJsonObject encodeApp(const Snapshot::AppInfo& app) {
    QJsonObject object{{QStringLiteral("pid"), app.pid}};
    insertText(object, QStringLiteral("name"), app.name);
    insertText(object, QStringLiteral("bundleIdentifier"), app.bundleIdentifier);
    return object;
}

QJsonObject encodeSummary(const Snapshot::ElementSummary& summary) {
    QJsonObject object{{QStringLiteral("domClassList"), texts(summary.domClassList)}};
    insertText(object, QStringLiteral("role"), summary.role);
    insertText(object, QStringLiteral("subrole"), summary.subrole);
    insertText(object, QStringLiteral("roleDescription"), summary.roleDescription);
    insertText(object, QStringLiteral("identifier"), summary.identifier);
    insertText(object, QStringLiteral("title"), summary.title);
    insertText(object, QStringLiteral("description"), summary.description);
    insertText(object, QStringLiteral("placeholder"), summary.placeholder);
    insertText(object, QStringLiteral("domIdentifier"), summary.domIdentifier);
    insertInteger(object, QStringLiteral("numberOfCharacters"), summary.numberOfCharacters);
    insertRange(object, summary.selectedRange);
    return object;
}

QJsonObject encodeStrategy(const Snapshot::StrategyReading& strategy) {
    QJsonObject object{{QStringLiteral("name"), text(strategy.name)},
                       {QStringLiteral("summary"), text(strategy.summary)}};
    insertText(object, QStringLiteral("textBeforeCursor"), strategy.textBeforeCursor);
    insertText(object, QStringLiteral("textAfterCursor"), strategy.textAfterCursor);
    return object;
}

QJsonObject encodeTree(const Snapshot::TreeNode& node) {
    QJsonObject object{{QStringLiteral("id"), text(node.id)},
                       {QStringLiteral("domClassList"), texts(node.domClassList)},
                       {QStringLiteral("isTruncated"), node.isTruncated}};
    insertText(object, QStringLiteral("role"), node.role);
    insertText(object, QStringLiteral("subrole"), node.subrole);
    insertText(object, QStringLiteral("valuePreview"), node.valuePreview);
    insertInteger(object, QStringLiteral("numberOfCharacters"), node.numberOfCharacters);
    insertRange(object, node.selectedRange);
    if (node.children) {
        QJsonArray children;
        for (const Snapshot::TreeNode& child : *node.children)
            children.append(encodeTree(child));
        object.insert(QStringLiteral("children"), children);
    }
    return object;
}

template <typename T, typename Encode> QJsonArray encodeAll(const QList<T>& values, Encode encode) {
    QJsonArray array;
    for (const T& value : values)
        array.append(encode(value));
    return array;
}

// Reads one JSON object's members; every failure names where it happened.
class Members {
public:
    Members(const QJsonValue& value, QString path) : m_path(std::move(path)) {
        if (!value.isObject())
            fail(m_path, QStringLiteral("an object"));
        m_object = value.toObject();
    }

    const QString& path() const { return m_path; }

    QJsonValue required(const QString& key) const {
        const auto found = m_object.constFind(key);
        if (found == m_object.constEnd())
            throw SnapshotCodingError(
                QStringLiteral("The snapshot has no \"%1\" at %2.").arg(key, m_path));
        return *found;
    }
    std::optional<QJsonValue> optional(const QString& key) const {
        const auto found = m_object.constFind(key);
        if (found == m_object.constEnd())
            return std::nullopt;
        return *found;
    }

    QString text(const QString& key) const { return asText(required(key), at(key)); }
    std::optional<QString> optionalText(const QString& key) const {
        const auto value = optional(key);
        return value ? std::optional<QString>(asText(*value, at(key))) : std::nullopt;
    }
    qint64 integer(const QString& key) const { return asInteger(required(key), at(key)); }
    std::optional<qint64> optionalInteger(const QString& key) const {
        const auto value = optional(key);
        return value ? std::optional<qint64>(asInteger(*value, at(key))) : std::nullopt;
    }
    bool boolean(const QString& key) const { return asBoolean(required(key), at(key)); }
    bool optionalBoolean(const QString& key) const {
        const auto value = optional(key);
        return value && asBoolean(*value, at(key));
    }
    QJsonArray array(const QString& key) const { return asArray(required(key), at(key)); }
    QStringList texts(const QString& key) const {
        QStringList result;
        const QJsonArray values = array(key);
        for (qsizetype i = 0; i < values.size(); ++i)
            result << asText(values.at(i), at(key) + QStringLiteral("[%1]").arg(i));
        return result;
    }

    QString at(const QString& key) const { return m_path + QLatin1Char('.') + key; }

    [[noreturn]] static void fail(const QString& path, const QString& expected) {
        throw SnapshotCodingError(
            QStringLiteral("The snapshot's %1 is not %2.").arg(path, expected));
    }
    static QString asText(const QJsonValue& value, const QString& path) {
        if (!value.isString())
            fail(path, QStringLiteral("a text"));
        return value.toString();
    }
    static qint64 asInteger(const QJsonValue& value, const QString& path) {
        const double number = value.toDouble();
        // Doubles hold integers exactly up to 2^53, which any text offset stays below.
        if (!value.isDouble() || std::trunc(number) != number || std::abs(number) > 0x1p53)
            fail(path, QStringLiteral("a whole number"));
        return value.toInteger();
    }
    static bool asBoolean(const QJsonValue& value, const QString& path) {
        if (!value.isBool())
            fail(path, QStringLiteral("true or false"));
        return value.toBool();
    }
    static QJsonArray asArray(const QJsonValue& value, const QString& path) {
        if (!value.isArray())
            fail(path, QStringLiteral("an array"));
        return value.toArray();
    }

private:
    QString m_path;
    QJsonObject m_object;
};

std::optional<Snapshot::RangeInfo> decodeRange(const Members& owner) {
    const auto value = owner.optional(QStringLiteral("selectedRange"));
    if (!value)
        return std::nullopt;
    const Members range(*value, owner.at(QStringLiteral("selectedRange")));
    return Snapshot::RangeInfo{range.integer(QStringLiteral("location")),
                               range.integer(QStringLiteral("length"))};
}

Snapshot::AppInfo decodeApp(const Members& app) {
    const qint64 pid = app.integer(QStringLiteral("pid"));
    if (pid < std::numeric_limits<qint32>::min() || pid > std::numeric_limits<qint32>::max())
        Members::fail(app.at(QStringLiteral("pid")), QStringLiteral("a process identifier"));
    return {app.optionalText(QStringLiteral("name")),
            app.optionalText(QStringLiteral("bundleIdentifier")), qint32(pid)};
}

Snapshot::ElementSummary decodeSummary(const Members& summary) {
    Snapshot::ElementSummary result;
    result.role = summary.optionalText(QStringLiteral("role"));
    result.subrole = summary.optionalText(QStringLiteral("subrole"));
    result.roleDescription = summary.optionalText(QStringLiteral("roleDescription"));
    result.identifier = summary.optionalText(QStringLiteral("identifier"));
    result.title = summary.optionalText(QStringLiteral("title"));
    result.description = summary.optionalText(QStringLiteral("description"));
    result.placeholder = summary.optionalText(QStringLiteral("placeholder"));
    result.domIdentifier = summary.optionalText(QStringLiteral("domIdentifier"));
    result.domClassList = summary.texts(QStringLiteral("domClassList"));
    result.numberOfCharacters = summary.optionalInteger(QStringLiteral("numberOfCharacters"));
    result.selectedRange = decodeRange(summary);
    return result;
}

Snapshot::StrategyReading decodeStrategy(const Members& strategy) {
    return {strategy.text(QStringLiteral("name")), strategy.text(QStringLiteral("summary")),
            strategy.optionalText(QStringLiteral("textBeforeCursor")),
            strategy.optionalText(QStringLiteral("textAfterCursor"))};
}

Snapshot::AttributeReading decodeAttribute(const Members& attribute) {
    return {attribute.text(QStringLiteral("name")), attribute.text(QStringLiteral("value"))};
}

Snapshot::TreeNode decodeTree(const Members& node) {
    Snapshot::TreeNode result;
    result.id = node.text(QStringLiteral("id"));
    result.role = node.optionalText(QStringLiteral("role"));
    result.subrole = node.optionalText(QStringLiteral("subrole"));
    result.valuePreview = node.optionalText(QStringLiteral("valuePreview"));
    result.numberOfCharacters = node.optionalInteger(QStringLiteral("numberOfCharacters"));
    result.selectedRange = decodeRange(node);
    result.domClassList = node.texts(QStringLiteral("domClassList"));
    result.isTruncated = node.boolean(QStringLiteral("isTruncated"));
    if (const auto children = node.optional(QStringLiteral("children"))) {
        const QString path = node.at(QStringLiteral("children"));
        const QJsonArray array = Members::asArray(*children, path);
        QList<Snapshot::TreeNode> nodes;
        for (qsizetype i = 0; i < array.size(); ++i)
            nodes << decodeTree(Members(array.at(i), path + QStringLiteral("[%1]").arg(i)));
        result.children = nodes;
    }
    return result;
}

template <typename Decode>
auto decodeAll(const Members& owner, const QString& key, Decode decode)
    -> QList<decltype(decode(owner))> {
    QList<decltype(decode(owner))> result;
    const QJsonArray array = owner.array(key);
    for (qsizetype i = 0; i < array.size(); ++i)
        result << decode(Members(array.at(i), owner.at(key) + QStringLiteral("[%1]").arg(i)));
    return result;
}

QUuid decodeId(const Members& snapshot) {
    static const QRegularExpression form(QStringLiteral(
        "^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    const QString id = snapshot.text(QStringLiteral("id"));
    if (!form.match(id).hasMatch())
        Members::fail(snapshot.at(QStringLiteral("id")), QStringLiteral("a UUID"));
    return QUuid::fromString(id);
}

QDateTime decodeDate(const Members& snapshot) {
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})T(\\d{2}:\\d{2}:\\d{2})Z$"));
    const QRegularExpressionMatch match = form.match(snapshot.text(QStringLiteral("capturedAt")));
    const QDate date = QDate::fromString(match.captured(1), QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(match.captured(2), QStringLiteral("HH:mm:ss"));
    if (!match.hasMatch() || !date.isValid() || !time.isValid())
        Members::fail(snapshot.at(QStringLiteral("capturedAt")),
                      QStringLiteral("a UTC date and time such as 2026-01-31T09:15:00Z"));
    return QDateTime(date, time, QTimeZone::utc());
}

} // namespace

QByteArray encodeSnapshot(const CursorContextSnapshot& snapshot) {
    QJsonObject object{
        {QStringLiteral("id"), snapshot.id.toString(QUuid::WithoutBraces).toUpper()},
        {QStringLiteral("capturedAt"), snapshot.capturedAt.toUTC().toString(dateFormat)},
        {QStringLiteral("app"), encodeApp(snapshot.app)},
        {QStringLiteral("element"), encodeSummary(snapshot.element)},
        {QStringLiteral("strategies"), encodeAll(snapshot.strategies, encodeStrategy)},
        {QStringLiteral("ancestors"), encodeAll(snapshot.ancestors, encodeSummary)},
        {QStringLiteral("attributes"),
         encodeAll(snapshot.attributes,
                   [](const Snapshot::AttributeReading& attribute) {
                       return QJsonObject{{QStringLiteral("name"), text(attribute.name)},
                                          {QStringLiteral("value"), text(attribute.value)}};
                   })},
        {QStringLiteral("parameterizedAttributes"), texts(snapshot.parameterizedAttributes)},
        {QStringLiteral("actions"), texts(snapshot.actions)},
        {QStringLiteral("sampleText"), text(snapshot.sampleText)},
    };
    if (snapshot.tree)
        object.insert(QStringLiteral("tree"), encodeTree(*snapshot.tree));
    insertText(object, QStringLiteral("expectedResult"), snapshot.expectedResult);
    insertText(object, QStringLiteral("note"), snapshot.note);
    if (snapshot.isPasswordField)
        object.insert(QStringLiteral("isPasswordField"), true);
    if (snapshot.isCutShort)
        object.insert(QStringLiteral("isCutShort"), true);
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

CursorContextSnapshot decodeSnapshot(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        throw SnapshotCodingError(
            QStringLiteral("The snapshot is not JSON: %1.").arg(error.errorString()));
    if (!document.isObject())
        Members::fail(QStringLiteral("snapshot"), QStringLiteral("an object"));
    const Members members(document.object(), QStringLiteral("snapshot"));
    Snapshot snapshot;
    snapshot.id = decodeId(members);
    snapshot.capturedAt = decodeDate(members);
    snapshot.app = decodeApp(
        Members(members.required(QStringLiteral("app")), members.at(QStringLiteral("app"))));
    snapshot.element = decodeSummary(Members(members.required(QStringLiteral("element")),
                                             members.at(QStringLiteral("element"))));
    snapshot.strategies = decodeAll(members, QStringLiteral("strategies"), decodeStrategy);
    snapshot.ancestors = decodeAll(members, QStringLiteral("ancestors"), decodeSummary);
    snapshot.attributes = decodeAll(members, QStringLiteral("attributes"), decodeAttribute);
    snapshot.parameterizedAttributes = members.texts(QStringLiteral("parameterizedAttributes"));
    snapshot.actions = members.texts(QStringLiteral("actions"));
    if (const auto tree = members.optional(QStringLiteral("tree")))
        snapshot.tree = decodeTree(Members(*tree, members.at(QStringLiteral("tree"))));
    snapshot.sampleText = members.text(QStringLiteral("sampleText"));
    snapshot.expectedResult = members.optionalText(QStringLiteral("expectedResult"));
    snapshot.note = members.optionalText(QStringLiteral("note"));
    snapshot.isPasswordField = members.optionalBoolean(QStringLiteral("isPasswordField"));
    snapshot.isCutShort = members.optionalBoolean(QStringLiteral("isCutShort"));
    return snapshot;
}

} // namespace tavrel
