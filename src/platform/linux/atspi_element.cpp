#include "platform/linux/atspi_element.h"

#include "platform/linux/atspi_call.h"
#include "platform/linux/atspi_text_source.h"

#include <QRegularExpression>
#include <algorithm>
#include <atspi/atspi.h>

namespace tavrel {

namespace {

// Children listed per element; a page's huge lists are not worth reading whole.
constexpr int maximumChildren = 2000;

// Keys under which browsers publish a page's address among the document attributes (Chromium:
// "URI").
const char* const pageAddressKeys[] = {"DocURL", "URI", "URL"};

QString takeUtf8(gchar* text) {
    QString result = QString::fromUtf8(text);
    g_free(text);
    return result;
}

// Names and numbers: src/platform/README.md.
QString roleName(AtspiRole role, bool multiLine, bool hasChildren) {
    switch (role) {
    case ATSPI_ROLE_DOCUMENT_WEB:
        return QStringLiteral("AXWebArea");
    case ATSPI_ROLE_PASSWORD_TEXT:
    case ATSPI_ROLE_SPIN_BUTTON:
        return QStringLiteral("AXTextField");
    // Chromium's textarea is a multi-line entry.
    case ATSPI_ROLE_ENTRY:
    case ATSPI_ROLE_TEXT:
        return multiLine ? QStringLiteral("AXTextArea") : QStringLiteral("AXTextField");
    case ATSPI_ROLE_STATIC:
    case ATSPI_ROLE_LABEL:
    case ATSPI_ROLE_CAPTION:
        return QStringLiteral("AXStaticText");
    case ATSPI_ROLE_PARAGRAPH:
    case ATSPI_ROLE_HEADING:
        return hasChildren ? QStringLiteral("AXGroup") : QStringLiteral("AXStaticText");
    case ATSPI_ROLE_SECTION:
    case ATSPI_ROLE_PANEL:
    case ATSPI_ROLE_FILLER:
    case ATSPI_ROLE_GROUPING:
    case ATSPI_ROLE_FORM:
    case ATSPI_ROLE_BLOCK_QUOTE:
    case ATSPI_ROLE_ARTICLE:
        return QStringLiteral("AXGroup");
    case ATSPI_ROLE_WINDOW:
    case ATSPI_ROLE_FRAME:
        return QStringLiteral("AXWindow");
    case ATSPI_ROLE_APPLICATION:
        return QStringLiteral("AXApplication");
    case ATSPI_ROLE_PUSH_BUTTON:
        return QStringLiteral("AXButton");
    default:
        break;
    }
    gchar* name = atspi_role_get_name(role);
    QString words = takeUtf8(name);
    QString result = QStringLiteral("AX");
    for (const QString& word : words.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        result += word.left(1).toUpper() + word.mid(1);
    return result;
}

// Object attributes that name the same things as attributes of the accessibility interface.
const QString domClassKey = QStringLiteral("class");
const QString domIdentifierKey = QStringLiteral("id");
const QString placeholderKey = QStringLiteral("placeholder-text");

// Attributes every element answers (with no value when it has none).
const QStringList commonAttributes = {
    QStringLiteral("AXParent"), QStringLiteral("AXRoleDescription"), QStringLiteral("AXTitle"),
    QStringLiteral("AXDescription"), QStringLiteral("AXIdentifier")};

AccessibilityValue optionalValue(const std::optional<QString>& text) {
    return text ? AccessibilityValue(*text) : AccessibilityValue();
}

} // namespace

AccessibilityElement AtspiElement::wrap(AtspiAccessible* accessible) {
    if (!accessible)
        return {};
    return AccessibilityElement(std::make_shared<AtspiElement>(accessible));
}

AtspiElement::AtspiElement(AtspiAccessible* accessible)
    : m_accessible(static_cast<AtspiAccessible*>(g_object_ref(accessible))) {}

AtspiElement::~AtspiElement() {
    g_object_unref(m_accessible);
}

AtspiTextSource* AtspiElement::text() {
    if (!m_textLooked) {
        m_textLooked = true;
        m_text = AtspiTextSource::read(m_accessible, offsetUnit());
    }
    return m_text.get();
}

std::optional<AtspiRole> AtspiElement::atspiRole() {
    return atspiCall(
        [&](GError** error) { return atspi_accessible_get_role(m_accessible, error); });
}

std::optional<QString> AtspiElement::nonEmptyText(gchar* (*get)(AtspiAccessible*, GError**)) {
    const auto text = atspiCall([&](GError** error) { return get(m_accessible, error); });
    if (!text || !*text)
        return std::nullopt;
    const QString result = takeUtf8(*text);
    return result.isEmpty() ? std::nullopt : std::optional<QString>(result);
}

QHash<QString, QString> AtspiElement::objectAttributes() {
    const auto attributes = atspiCall(
        [&](GError** error) { return atspi_accessible_get_attributes(m_accessible, error); });
    QHash<QString, QString> result;
    if (!attributes || !*attributes)
        return result;
    GHashTableIter iterator;
    gpointer key = nullptr;
    gpointer value = nullptr;
    g_hash_table_iter_init(&iterator, *attributes);
    while (g_hash_table_iter_next(&iterator, &key, &value))
        result.insert(QString::fromUtf8(static_cast<const gchar*>(key)),
                      QString::fromUtf8(static_cast<const gchar*>(value)));
    g_hash_table_unref(*attributes);
    return result;
}

std::optional<QString> AtspiElement::role() {
    const auto role = atspiRole();
    if (!role)
        return std::nullopt;
    bool multiLine = false;
    if (*role == ATSPI_ROLE_TEXT || *role == ATSPI_ROLE_ENTRY) {
        AtspiStateSet* states = atspi_accessible_get_state_set(m_accessible);
        multiLine = states && atspi_state_set_contains(states, ATSPI_STATE_MULTI_LINE);
        if (states)
            g_object_unref(states);
    }
    bool hasChildren = false;
    if (*role == ATSPI_ROLE_PARAGRAPH || *role == ATSPI_ROLE_HEADING) {
        const auto count = atspiCall(
            [&](GError** error) { return atspi_accessible_get_child_count(m_accessible, error); });
        hasChildren = count && *count > 0;
    }
    return roleName(*role, multiLine, hasChildren);
}

QString AtspiElement::toolkitName() {
    // libatspi keeps the answer per application once any object of it was asked.
    if (const AtspiApplication* known = reinterpret_cast<AtspiObject*>(m_accessible)->app;
        known && known->toolkit_name)
        return QString::fromUtf8(known->toolkit_name);
    // Asked of the application object: Qt answers it there only.
    const auto application = atspiCall(
        [&](GError** error) { return atspi_accessible_get_application(m_accessible, error); });
    AtspiAccessible* asked = application && *application ? *application : m_accessible;
    const auto toolkit =
        atspiCall([&](GError** error) { return atspi_accessible_get_toolkit_name(asked, error); });
    if (application && *application)
        g_object_unref(*application);
    return toolkit && *toolkit ? takeUtf8(*toolkit) : QString();
}

bool AtspiElement::isChromium() {
    return toolkitName() == QLatin1String("Chromium");
}

AtspiTextSource::OffsetUnit AtspiElement::offsetUnit() {
    // Qt counts offsets in UTF-16 units, as its strings do; Gecko pads its text to match them.
    const QString toolkit = toolkitName();
    if (toolkit == QLatin1String("Qt"))
        return AtspiTextSource::OffsetUnit::utf16;
    if (toolkit == QLatin1String("Gecko"))
        return AtspiTextSource::OffsetUnit::geckoPadded;
    return AtspiTextSource::OffsetUnit::character;
}

bool AtspiElement::isQt() {
    return toolkitName() == QLatin1String("Qt");
}

std::optional<QString> AtspiElement::pageAddress() {
    const auto role =
        atspiCall([&](GError** error) { return atspi_accessible_get_role(m_accessible, error); });
    if (!role || *role != ATSPI_ROLE_DOCUMENT_WEB ||
        !implements(m_accessible, &atspi_accessible_get_document_iface))
        return std::nullopt;
    AtspiDocument* document = ATSPI_DOCUMENT(m_accessible);
    for (const char* key : pageAddressKeys) {
        const auto value = atspiCall([&](GError** error) {
            return atspi_document_get_document_attribute_value(document, const_cast<gchar*>(key),
                                                               error);
        });
        if (!value || !*value)
            continue;
        const QString address = takeUtf8(*value);
        if (!address.isEmpty())
            return address;
    }
    return std::nullopt;
}

std::optional<QStringList> AtspiElement::domClasses() {
    const QHash<QString, QString> attributes = objectAttributes();
    if (!attributes.contains(domClassKey))
        return std::nullopt;
    return attributes.value(domClassKey)
        .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

std::optional<QString> AtspiElement::chromiumNodeId() {
    if (!isChromium())
        return std::nullopt;
    // Chromium names every object's path after its node's unique id; the "id" attribute is the
    // page's own HTML id, which neither every node has nor is unique.
    const auto* object = reinterpret_cast<AtspiObject*>(m_accessible);
    const QString id = QString::fromUtf8(object->path).section(QLatin1Char('/'), -1);
    if (id.isEmpty())
        return std::nullopt;
    return id;
}

QList<AccessibilityElement> AtspiElement::children() {
    const auto count = atspiCall(
        [&](GError** error) { return atspi_accessible_get_child_count(m_accessible, error); });
    QList<AccessibilityElement> result;
    for (int i = 0; count && i < std::min(*count, maximumChildren); ++i) {
        const auto child = atspiCall([&](GError** error) {
            return atspi_accessible_get_child_at_index(m_accessible, i, error);
        });
        if (!child)
            return result;
        if (!*child)
            continue;
        result.append(wrap(*child));
        g_object_unref(*child);
    }
    return result;
}

QSet<QString> AtspiElement::attributeNames() {
    QSet<QString> names;
    const std::optional<AtspiRole> kind = atspiRole();
    if (!kind)
        return names;
    names << QStringLiteral("AXRole");
    names.unite(QSet<QString>(commonAttributes.begin(), commonAttributes.end()));
    if (*kind == ATSPI_ROLE_PASSWORD_TEXT)
        names << QStringLiteral("AXSubrole");
    const auto count = atspiCall(
        [&](GError** error) { return atspi_accessible_get_child_count(m_accessible, error); });
    if (count && *count > 0)
        names << QStringLiteral("AXChildren");
    if (AtspiTextSource* source = text()) {
        names << QStringLiteral("AXValue") << QStringLiteral("AXNumberOfCharacters");
        if (source->selection())
            names << QStringLiteral("AXSelectedTextRange");
        names.unite(TextMarkerEmulation::attributeNames());
    }
    if (*kind == ATSPI_ROLE_DOCUMENT_WEB && pageAddress())
        names << QStringLiteral("AXURL");
    const QHash<QString, QString> attributes = objectAttributes();
    if (attributes.contains(domClassKey))
        names << QStringLiteral("AXDOMClassList");
    if (attributes.contains(domIdentifierKey))
        names << QStringLiteral("AXDOMIdentifier");
    if (attributes.contains(placeholderKey))
        names << QStringLiteral("AXPlaceholderValue");
    if (isChromium())
        names << QStringLiteral("ChromeAXNodeId");
    return names;
}

QSet<QString> AtspiElement::parameterizedAttributeNames() {
    return text() ? TextMarkerEmulation::parameterizedAttributeNames() : QSet<QString>();
}

AccessibilityValue AtspiElement::attributeValue(const QString& name) {
    if (name == QLatin1String("AXRole")) {
        const std::optional<QString> value = role();
        return value ? AccessibilityValue(*value) : AccessibilityValue();
    }
    if (name == QLatin1String("AXSubrole")) {
        // The subrole that marks a password field; its text is never to be kept.
        return atspiRole() == ATSPI_ROLE_PASSWORD_TEXT
                   ? AccessibilityValue(QStringLiteral("AXSecureTextField"))
                   : AccessibilityValue();
    }
    if (name == QLatin1String("AXRoleDescription"))
        return optionalValue(nonEmptyText(&atspi_accessible_get_localized_role_name));
    if (name == QLatin1String("AXTitle"))
        return optionalValue(nonEmptyText(&atspi_accessible_get_name));
    if (name == QLatin1String("AXDescription"))
        return optionalValue(nonEmptyText(&atspi_accessible_get_description));
    if (name == QLatin1String("AXIdentifier"))
        return optionalValue(nonEmptyText(&atspi_accessible_get_accessible_id));
    if (name == QLatin1String("AXDOMIdentifier") || name == QLatin1String("AXPlaceholderValue")) {
        const QHash<QString, QString> attributes = objectAttributes();
        const QString& key =
            name == QLatin1String("AXDOMIdentifier") ? domIdentifierKey : placeholderKey;
        return attributes.contains(key) ? AccessibilityValue(attributes.value(key))
                                        : AccessibilityValue();
    }
    if (name == QLatin1String("AXParent")) {
        const auto parent = atspiCall(
            [&](GError** error) { return atspi_accessible_get_parent(m_accessible, error); });
        if (!parent || !*parent)
            return {};
        AccessibilityElement element = wrap(*parent);
        g_object_unref(*parent);
        return element;
    }
    if (name == QLatin1String("AXChildren")) {
        const QList<AccessibilityElement> list = children();
        return list.isEmpty() ? AccessibilityValue() : AccessibilityValue(list);
    }
    if (name == QLatin1String("AXURL")) {
        const std::optional<QString> address = pageAddress();
        return address ? AccessibilityValue(*address) : AccessibilityValue();
    }
    if (name == QLatin1String("AXDOMClassList")) {
        const std::optional<QStringList> classes = domClasses();
        return classes ? AccessibilityValue(*classes) : AccessibilityValue();
    }
    if (name == QLatin1String("ChromeAXNodeId")) {
        const std::optional<QString> id = chromiumNodeId();
        return id ? AccessibilityValue(*id) : AccessibilityValue();
    }
    AtspiTextSource* source = text();
    if (!source)
        return {};
    if (name == QLatin1String("AXValue"))
        return *source->text();
    if (name == QLatin1String("AXNumberOfCharacters"))
        return qint64(source->text()->size());
    if (name == QLatin1String("AXSelectedTextRange")) {
        const std::optional<TextRange> selection = source->selection();
        return selection ? AccessibilityValue(*selection) : AccessibilityValue();
    }
    return TextMarkerEmulation(*source, AccessibilityElement(shared_from_this()))
        .attributeValue(name);
}

std::optional<qint64> AtspiElement::attributeValueCount(const QString& name) {
    if (name != QLatin1String("AXChildren"))
        return AccessibilityNode::attributeValueCount(name);
    const auto count = atspiCall(
        [&](GError** error) { return atspi_accessible_get_child_count(m_accessible, error); });
    if (!count)
        return std::nullopt;
    return std::clamp(*count, 0, maximumChildren);
}

AccessibilityValue AtspiElement::parameterizedAttributeValue(const QString& name,
                                                             const AccessibilityValue& parameter) {
    AtspiTextSource* source = text();
    if (!source)
        return {};
    return TextMarkerEmulation(*source, AccessibilityElement(shared_from_this()))
        .parameterizedAttributeValue(name, parameter);
}

bool AtspiElement::setAttributeValue(const QString& name, const AccessibilityValue& value) {
    const std::optional<QString> replacement = value.as<QString>();
    if (name != QLatin1String("AXSelectedText") || !replacement)
        return false;
    return replaceSelection(*replacement);
}

bool AtspiElement::replaceSelection(const QString& replacement) {
    AtspiTextSource* source = text();
    if (!source || source->isExpanded() ||
        !implements(m_accessible, &atspi_accessible_get_editable_text_iface))
        return false;
    const std::optional<TextRange> selection = source->selection();
    if (!selection)
        return false;
    AtspiEditableText* editable = ATSPI_EDITABLE_TEXT(m_accessible);
    const gint start = gint(source->charactersFromUnits(selection->location));
    const gint end = gint(source->charactersFromUnits(selection->end()));
    if (end > start) {
        const auto deleted = atspiCall([&](GError** error) {
            return atspi_editable_text_delete_text(editable, start, end, error);
        });
        if (!deleted || !*deleted)
            return false;
    }
    const QByteArray utf8 = replacement.toUtf8();
    // GTK reads the length as bytes of UTF-8; Qt cuts or pads the text to that many UTF-16
    // units (padding with garbage), so it gets the text's own length.
    const gint length = isQt() ? gint(replacement.size()) : gint(utf8.size());
    const auto inserted = atspiCall([&](GError** error) {
        return atspi_editable_text_insert_text(editable, start, utf8.constData(), length, error);
    });
    if (!inserted || !*inserted)
        return false;
    const gint caret = start + gint(source->objectLength(replacement));
    atspiCall([&](GError** error) {
        return atspi_text_set_caret_offset(ATSPI_TEXT(m_accessible), caret, error);
    });
    m_textLooked = false;
    m_text.reset();
    return true;
}

std::optional<qint64> AtspiElement::processId() {
    const auto pid = atspiCall(
        [&](GError** error) { return atspi_accessible_get_process_id(m_accessible, error); });
    if (!pid || *pid == 0)
        return std::nullopt;
    return qint64(*pid);
}

QStringList AtspiElement::actionNames() {
    if (!implements(m_accessible, &atspi_accessible_get_action_iface))
        return {};
    AtspiAction* action = ATSPI_ACTION(m_accessible);
    const auto count =
        atspiCall([&](GError** error) { return atspi_action_get_n_actions(action, error); });
    QStringList names;
    for (int i = 0; count && i < *count; ++i) {
        const auto name = atspiCall(
            [&](GError** error) { return atspi_action_get_action_name(action, i, error); });
        if (!name)
            return {};
        if (*name)
            names << takeUtf8(*name);
    }
    return names;
}

size_t AtspiElement::hashValue() const {
    // The object's bus name and path, which isSameNode compares too.
    const auto* object = reinterpret_cast<const AtspiObject*>(m_accessible);
    if (!object->app || !object->path)
        return std::hash<const void*>()(m_accessible);
    return qHash(QByteArray(object->app->bus_name) + '\0' + QByteArray(object->path), 0);
}

bool AtspiElement::isSameNode(const AccessibilityNode& other) const {
    const auto* atspi = dynamic_cast<const AtspiElement*>(&other);
    if (!atspi)
        return false;
    const auto* mine = reinterpret_cast<const AtspiObject*>(m_accessible);
    const auto* theirs = reinterpret_cast<const AtspiObject*>(atspi->m_accessible);
    if (mine == theirs)
        return true;
    if (!mine->app || !theirs->app || !mine->path || !theirs->path)
        return false;
    return qstrcmp(mine->app->bus_name, theirs->app->bus_name) == 0 &&
           qstrcmp(mine->path, theirs->path) == 0;
}

} // namespace tavrel
