#include "credentials/account_profile.h"

#include "core/errors.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringConverter>

namespace tavrel {

namespace {

std::optional<QString> utf8Text(const QByteArray& body) {
    auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(body);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

std::optional<QJsonObject> jsonObject(const QByteArray& body) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

// Missing or null is absent; any other non-text value makes the whole reply unreadable.
std::optional<QString> optionalText(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        throw Error(QStringLiteral("The account details could not be read: \"%1\" is not a text.")
                        .arg(QLatin1String(key)));
    return value.toString();
}

// The first present of keys, trimmed; when that is blank, the fallback.
std::optional<QString> firstPresent(const QJsonObject& object,
                                    std::initializer_list<const char*> keys,
                                    const std::optional<QString>& fallback) {
    for (const char* key : keys) {
        if (const auto text = optionalText(object, key)) {
            const QString trimmed = text->trimmed();
            return trimmed.isEmpty() ? fallback : std::optional<QString>(trimmed);
        }
    }
    return fallback;
}

} // namespace

AccountProfile AccountProfile::fromProfileReply(const QByteArray& body) {
    const auto object = jsonObject(body);
    if (!object)
        throw Error(QStringLiteral("The account details could not be read."));
    // Every known key is checked first, so a mistyped one fails the reply as a whole.
    for (const char* key : {"email", "name", "firstName", "first_name", "givenName", "given_name",
                            "lastName", "last_name", "familyName", "family_name"})
        optionalText(*object, key);

    std::optional<QString> firstPart;
    std::optional<QString> secondPart;
    const QString name = optionalText(*object, "name").value_or(QString()).trimmed();
    if (!name.isEmpty()) {
        const qsizetype space = name.indexOf(QLatin1Char(' '));
        firstPart = space < 0 ? name : name.left(space);
        if (space >= 0)
            secondPart = name.mid(space + 1);
    }
    AccountProfile profile;
    const QString email = optionalText(*object, "email").value_or(QString()).trimmed();
    if (!email.isEmpty())
        profile.email = email;
    profile.firstName =
        firstPresent(*object, {"firstName", "first_name", "givenName", "given_name"}, firstPart);
    profile.lastName =
        firstPresent(*object, {"lastName", "last_name", "familyName", "family_name"}, secondPart);
    return profile;
}

std::optional<QString> loginAddressText(const QByteArray& body) {
    if (const auto object = jsonObject(body)) {
        try {
            std::optional<QString> first;
            for (const char* key : {"authorizationURL", "authorizationUrl", "url"}) {
                const auto text = optionalText(*object, key);
                if (!first)
                    first = text;
            }
            if (first)
                return first;
        } catch (const Error&) {
            // Not the login reply's shape: the body itself may be the address.
        }
    }
    const auto text = utf8Text(body);
    if (!text)
        return std::nullopt;
    return text->trimmed();
}

std::optional<QString> serverErrorDetail(const QByteArray& body) {
    if (const auto object = jsonObject(body)) {
        const QJsonValue detail = object->value(QLatin1String("detail"));
        if (detail.isString())
            return detail.toString();
    }
    const auto text = utf8Text(body);
    if (!text)
        return std::nullopt;
    return text->trimmed();
}

} // namespace tavrel
