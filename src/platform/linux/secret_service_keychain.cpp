#include "platform/linux/secret_service_keychain.h"

#include "core/log.h"
#include "core/main_thread.h"

#include <atomic>
#include <libsecret/secret.h>
#include <memory>

namespace tavrel {

namespace {

const Logger log("SecretService");

const SecretSchema& schema() {
    static const SecretSchema value = {
        "fr.tavrel.vivazid.GenericPassword",
        SECRET_SCHEMA_DONT_MATCH_NAME,
        {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
         {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
    };
    return value;
}

struct GErrorSlot {
    GError* error = nullptr;
    ~GErrorSlot() {
        if (error)
            g_error_free(error);
    }
    GError** operator&() { return &error; }
    explicit operator bool() const { return error != nullptr; }
};

struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct ItemListFree {
    void operator()(GList* list) const { g_list_free_full(list, g_object_unref); }
};
struct HashTableUnref {
    void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};
struct ValueUnref {
    void operator()(SecretValue* value) const { secret_value_unref(value); }
};

using ServiceRef = std::unique_ptr<SecretService, ObjectUnref>;
using ItemList = std::unique_ptr<GList, ItemListFree>;
using Attributes = std::unique_ptr<GHashTable, HashTableUnref>;
using ValueRef = std::unique_ptr<SecretValue, ValueUnref>;

// Names and numbers: src/platform/README.md.
KeychainStatus statusFor(const GError* error) {
    if (g_error_matches(error, SECRET_ERROR, SECRET_ERROR_IS_LOCKED))
        return KeychainStatus::interactionNotAllowed;
    if (g_error_matches(error, SECRET_ERROR, SECRET_ERROR_NO_SUCH_OBJECT))
        return KeychainStatus::itemNotFound;
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED))
        return KeychainStatus::userCanceled;
    if (error->domain == G_DBUS_ERROR || error->domain == G_IO_ERROR)
        return KeychainStatus::notAvailable;
    return KeychainStatus::internalError;
}

KeychainStatus failure(const GError* error) {
    log.error(
        QStringLiteral("Secret Service call failed: %1").arg(QString::fromUtf8(error->message)));
    return statusFor(error);
}

// Asks the desktop to unlock the object without waiting for it: the prompt (if any) is handled
// by the main loop, and one request at a time is enough.
void requestUnlock(gpointer object) {
    static std::atomic<bool> pending = false;
    if (pending.exchange(true))
        return;
    g_object_ref(object);
    postToMain([object] {
        GList* objects = g_list_append(nullptr, object);
        secret_service_unlock(
            nullptr, objects, nullptr,
            [](GObject*, GAsyncResult* result, gpointer unlocked) {
                GErrorSlot error;
                secret_service_unlock_finish(nullptr, result, nullptr, &error);
                if (error)
                    log.notice(QStringLiteral("Keyring stays locked: %1")
                                   .arg(QString::fromUtf8(error.error->message)));
                g_object_unref(unlocked);
                pending = false;
            },
            object);
        g_list_free(objects);
    });
}

ServiceRef connectService(KeychainStatus& status) {
    GErrorSlot error;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
    if (!service)
        status = error ? failure(error.error) : KeychainStatus::notAvailable;
    return ServiceRef(service);
}

Attributes attributes(const QString& service, const QString* account) {
    GHashTable* table = g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free);
    g_hash_table_insert(table, g_strdup("service"), g_strdup(service.toUtf8().constData()));
    if (account)
        g_hash_table_insert(table, g_strdup("account"), g_strdup(account->toUtf8().constData()));
    return Attributes(table);
}

// Every matching item, locked ones included (their secrets are not loaded).
ItemList search(SecretService* service, GHashTable* attributes, int flags, KeychainStatus& status) {
    GErrorSlot error;
    GList* items =
        secret_service_search_sync(service, &schema(), attributes,
                                   SecretSearchFlags(flags | SECRET_SEARCH_ALL), nullptr, &error);
    if (error)
        status = failure(error.error);
    else
        status = items ? KeychainStatus::success : KeychainStatus::itemNotFound;
    return ItemList(items);
}

SecretItem* firstUnlocked(GList* items) {
    for (GList* entry = items; entry; entry = entry->next)
        if (!secret_item_get_locked(SECRET_ITEM(entry->data)))
            return SECRET_ITEM(entry->data);
    return nullptr;
}

KeychainStatus removeMatching(const QString& serviceName, const QString* account) {
    KeychainStatus status = KeychainStatus::success;
    ServiceRef service = connectService(status);
    if (!service)
        return status;
    const Attributes query = attributes(serviceName, account);
    const ItemList items = search(service.get(), query.get(), SECRET_SEARCH_NONE, status);
    if (status != KeychainStatus::success)
        return status;
    for (GList* entry = items.get(); entry; entry = entry->next) {
        SecretItem* item = SECRET_ITEM(entry->data);
        if (secret_item_get_locked(item)) {
            requestUnlock(item);
            status = KeychainStatus::interactionNotAllowed;
            continue;
        }
        GErrorSlot error;
        if (!secret_item_delete_sync(item, nullptr, &error) && error)
            status = failure(error.error);
    }
    return status;
}

KeychainStatus createItem(SecretService* service, GHashTable* query, const QString& label,
                          SecretValue* value) {
    GErrorSlot error;
    std::unique_ptr<SecretCollection, ObjectUnref> collection(secret_collection_for_alias_sync(
        service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error));
    if (!collection)
        return error ? failure(error.error) : KeychainStatus::notAvailable;
    if (secret_collection_get_locked(collection.get())) {
        requestUnlock(collection.get());
        return KeychainStatus::interactionNotAllowed;
    }
    std::unique_ptr<SecretItem, ObjectUnref> item(
        secret_item_create_sync(collection.get(), &schema(), query, label.toUtf8().constData(),
                                value, SECRET_ITEM_CREATE_REPLACE, nullptr, &error));
    return item ? KeychainStatus::success : failure(error.error);
}

} // namespace

KeychainServices& KeychainServices::system() {
    static SecretServiceKeychain* keychain = new SecretServiceKeychain;
    return *keychain;
}

KeychainLookup SecretServiceKeychain::copy(const QString& serviceName, const QString& account) {
    KeychainStatus status = KeychainStatus::success;
    ServiceRef service = connectService(status);
    if (!service)
        return {status};
    const Attributes query = attributes(serviceName, &account);
    const ItemList items = search(service.get(), query.get(), SECRET_SEARCH_LOAD_SECRETS, status);
    if (status != KeychainStatus::success)
        return {status};
    SecretItem* item = firstUnlocked(items.get());
    if (!item) {
        requestUnlock(items->data);
        return {KeychainStatus::interactionNotAllowed};
    }
    const ValueRef value(secret_item_get_secret(item));
    if (!value)
        return {KeychainStatus::internalError};
    gsize length = 0;
    const gchar* bytes = secret_value_get(value.get(), &length);
    return {KeychainStatus::success, QByteArray(bytes, qsizetype(length))};
}

KeychainStatus SecretServiceKeychain::store(const QString& serviceName, const QString& account,
                                            const QByteArray& data) {
    KeychainStatus status = KeychainStatus::success;
    ServiceRef service = connectService(status);
    if (!service)
        return status;
    const Attributes query = attributes(serviceName, &account);
    const ValueRef value(secret_value_new(data.constData(), data.size(), "text/plain"));
    const ItemList items = search(service.get(), query.get(), SECRET_SEARCH_NONE, status);
    if (status == KeychainStatus::itemNotFound)
        return createItem(service.get(), query.get(),
                          QStringLiteral("%1 (%2)").arg(account, serviceName), value.get());
    if (status != KeychainStatus::success)
        return status;
    SecretItem* item = firstUnlocked(items.get());
    if (!item) {
        requestUnlock(items->data);
        return KeychainStatus::interactionNotAllowed;
    }
    // Replacing the secret in place keeps the old one if this fails.
    GErrorSlot error;
    if (!secret_item_set_secret_sync(item, value.get(), nullptr, &error))
        return failure(error.error);
    // Any duplicate (provisioned by hand, say) would shadow the new value on the next read.
    for (GList* entry = items.get(); entry; entry = entry->next) {
        auto* other = SECRET_ITEM(entry->data);
        if (other != item && !secret_item_get_locked(other))
            secret_item_delete_sync(other, nullptr, nullptr);
    }
    return KeychainStatus::success;
}

KeychainStatus SecretServiceKeychain::remove(const QString& service, const QString& account) {
    return removeMatching(service, &account);
}

KeychainStatus SecretServiceKeychain::exists(const QString& serviceName, const QString& account) {
    KeychainStatus status = KeychainStatus::success;
    ServiceRef service = connectService(status);
    if (!service)
        return status;
    const Attributes query = attributes(serviceName, &account);
    search(service.get(), query.get(), SECRET_SEARCH_NONE, status);
    return status;
}

KeychainStatus SecretServiceKeychain::removeAll(const QString& service) {
    return removeMatching(service, nullptr);
}

} // namespace tavrel
