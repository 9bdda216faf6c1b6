#pragma once
// Scrambled preference values: each value is kept in the preference store under "anticheat_" + key as
// Base64 of its Triple-DES encryption (two-key EDE, ECB, PKCS#7) under MD5 of a pass phrase, so that
// a player editing the preference file can neither read nor tweak it.
//
// The pass phrase is the setting "common.antiCheatPassPhrase". When it is missing a random one
// (12 lower-case hex characters) is generated once and saved in the settings file; the same value
// must be configured to read records written earlier.
//
// Numbers are written and read as invariant decimal text (TextFormat), whatever the locale.
//
// A stored entry that cannot be read back (not Base64, not decryptable under the pass phrase, not
// UTF-8, or not a number where one is asked for) is reported with AntiCheatPrefError, whose message
// names the entry and what is wrong but never the stored text or the pass phrase.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace mk {

class AntiCheatPrefError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class AntiCheatPref {
  public:
    static constexpr const char* prefix = "anticheat_";
    static constexpr const char* kPassPhraseSetting = "common.antiCheatPassPhrase";
    static constexpr size_t kPassPhraseBytes = 6; // 12 hex characters

    // The pass phrase the cipher key is derived from (generated and saved when missing).
    static std::string key();

    // Each setter returns false when the store could not write (logged by the store).
    static bool SetString(std::string_view key, std::string_view value);
    // The stored text; `def` when nothing (or an empty entry) is stored, or the entry decrypts to "".
    static std::string GetString(std::string_view key, std::string_view def);
    // The same without a default: nothing when the entry is missing, empty or decrypts to "".
    static std::optional<std::string> FindString(std::string_view key);

    static bool SetInt(std::string_view key, int32_t value);
    static int32_t GetInt(std::string_view key, int32_t def);
    static bool SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float def);

    // Text -> Base64(Triple-DES(UTF-8 bytes)) under the configured pass phrase, and back.
    // Decrypt throws AntiCheatPrefError on malformed input.
    static std::string Encrypt(std::string_view toEncrypt);
    static std::string Decrypt(std::string_view toDecrypt);

    // The preference store key of a record key ("anticheat_" + key).
    static std::string storeKey(std::string_view key);
};

} // namespace mk
