/*
 * Moves a record between the preference store and parsed JSON for BasePref<T>. Instance() feeds
 * the key from keyFor to load and, if that throws, reports it and saves a fresh record; Save()
 * ends in store. Field types are checked later, in T::fromJson.
 */
#include "sdk/session/BasePref.h"

#include <stdexcept>

#include "platform/engine/JsonReader.h"
#include "platform/net/Crypto.h"
#include "platform/storage/Log.h"
#include "platform/storage/PrefStore.h"
#include "sdk/session/EncryptUtils.h"

namespace mk::session {

std::string BasePrefStorage::keyFor(const char* recordName) {
    return EncryptUtils::Encrypt(recordName);
}

std::optional<nlohmann::json> BasePrefStorage::load(const std::string& key, const char* recordName) {
    std::string text = PrefStore::current().getString(key, "");
    if (text.empty()) return std::nullopt;
    std::string plain;
    try {
        plain = EncryptUtils::Decrypt(text);
    } catch (const CryptoError& e) {
        // The message is a predicate because reportReplaced puts it after the record name: Stored
        // record "remote_pref" does not decrypt (...); it is replaced by a fresh record.
        throw std::runtime_error(std::string("does not decrypt (") + e.what() + ")");
    }
    JsonReadError error;
    std::optional<nlohmann::json> parsed = JsonReader::parse(plain, error);
    // The parser's own message quotes the text, which holds the access token: only the place is given.
    if (!parsed) throw std::runtime_error("is not JSON (error at byte " + std::to_string(error.byte) + ")");
    const nlohmann::json& j = *parsed;
    if (!j.is_object()) throw std::runtime_error(std::string("is not a JSON object"));
    (void)recordName;
    return j;
}

void BasePrefStorage::store(const std::string& key, const nlohmann::ordered_json& record) {
    auto& prefs = PrefStore::current();
    // dump() throws on text that is not valid UTF-8, before setString runs, so the old stored
    // value then stays.
    prefs.setString(key, EncryptUtils::Encrypt(record.dump()));
    prefs.flush();
}

void BasePrefStorage::reportReplaced(const char* recordName, const std::string& reason) {
    Log::error(std::string("Stored record \"") + recordName + "\" " + reason +
               "; it is replaced by a fresh record");
}

} // namespace mk::session
