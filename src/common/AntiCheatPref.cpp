/*
 * Wraps the preference store so that values are scrambled on the way in and unscrambled on the way
 * out. The number methods convert to and from text and go through SetString and FindString, so the
 * prefix, the pass phrase and the error handling are applied in one place. Cipher errors leave as
 * AntiCheatPrefError.
 */
#include "common/AntiCheatPref.h"

#include "platform/engine/TextFormat.h"
#include "platform/net/Crypto.h"
#include "platform/storage/PrefStore.h"
#include "platform/storage/Settings.h"

namespace mk {

std::string AntiCheatPref::key() {
    return Settings::current().secret(kPassPhraseSetting, kPassPhraseBytes);
}

std::string AntiCheatPref::storeKey(std::string_view key) {
    return std::string(prefix) + std::string(key);
}

std::string AntiCheatPref::Encrypt(std::string_view toEncrypt) {
    try {
        return Crypto::scramble(key(), toEncrypt);
    } catch (const CryptoError& e) {
        throw AntiCheatPrefError(std::string("AntiCheatPref: cannot encrypt: ") + e.what());
    }
}

std::string AntiCheatPref::Decrypt(std::string_view toDecrypt) {
    try {
        return Crypto::unscramble(key(), toDecrypt);
    } catch (const CryptoError& e) {
        throw AntiCheatPrefError(std::string("AntiCheatPref: cannot decrypt: ") + e.what());
    }
}

// Failure shows in two ways: a cipher error throws before anything is written, while a failed
// write returns false.
bool AntiCheatPref::SetString(std::string_view key, std::string_view value) {
    return PrefStore::current().setString(storeKey(key), Encrypt(value));
}

std::optional<std::string> AntiCheatPref::FindString(std::string_view key) {
    std::string entry = storeKey(key);
    std::string raw = PrefStore::current().getString(entry, "");
    if (raw.empty()) return std::nullopt;
    std::string plain;
    try {
        // The parameter `key` hides the function of that name, hence the qualified call. Crypto is
        // used directly instead of Decrypt so that the error can name the entry.
        plain = Crypto::unscramble(AntiCheatPref::key(), raw);
    } catch (const CryptoError& e) {
        throw AntiCheatPrefError("AntiCheatPref: entry \"" + entry + "\" cannot be read: " + e.what());
    }
    // Storing "" therefore reads back as if nothing were stored, and GetString returns its
    // default.
    if (plain.empty()) return std::nullopt;
    return plain;
}

std::string AntiCheatPref::GetString(std::string_view key, std::string_view def) {
    std::optional<std::string> v = FindString(key);
    return v ? *v : std::string(def);
}

bool AntiCheatPref::SetInt(std::string_view key, int32_t value) {
    return SetString(key, TextFormat::intText(value));
}

// The default covers only an absent or empty entry; text that is not a whole number throws instead
// of falling back to def.
int32_t AntiCheatPref::GetInt(std::string_view key, int32_t def) {
    std::optional<std::string> text = FindString(key);
    if (!text) return def;
    std::optional<int32_t> v = TextFormat::parseInt(*text);
    if (!v) throw AntiCheatPrefError("AntiCheatPref: entry \"" + storeKey(key) + "\" is not a whole number");
    return *v;
}

bool AntiCheatPref::SetFloat(std::string_view key, float value) {
    return SetString(key, TextFormat::floatText(value));
}

// Follows GetInt: def for an absent entry, an exception for text that does not parse.
float AntiCheatPref::GetFloat(std::string_view key, float def) {
    std::optional<std::string> text = FindString(key);
    if (!text) return def;
    std::optional<float> v = TextFormat::parseFloat(*text);
    if (!v) throw AntiCheatPrefError("AntiCheatPref: entry \"" + storeKey(key) + "\" is not a number");
    return *v;
}

} // namespace mk
