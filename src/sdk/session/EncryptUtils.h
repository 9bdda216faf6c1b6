#pragma once
// Scrambling of stored records: Base64(Triple-DES-ECB(MD5(Key), text)). This hides records from a
// casual look at the preference file; it is not protection against someone who has the settings.
//
// The key is the setting "session.scrambleKey" (20 ASCII letters and digits); on an installation
// without one it is generated once (Settings::secret) and saved with the settings. Records written
// under one key can be read only with the same key.
#include <optional>
#include <string>
#include <string_view>

namespace mk::session {

class EncryptUtils {
  public:
    static constexpr const char* kKeySetting = "session.scrambleKey";

    // The key text (never logged).
    static std::string Key();
    static bool IsNullOrEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }
    static std::string Encrypt(std::string_view text);
    // Throws CryptoError when `cipher` is not Base64, does not decrypt under Key, or is not UTF-8.
    static std::string Decrypt(std::string_view cipher);
};

} // namespace mk::session
