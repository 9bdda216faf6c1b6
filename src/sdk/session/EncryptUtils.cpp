#include "sdk/session/EncryptUtils.h"

#include "platform/net/Crypto.h"
#include "platform/storage/Settings.h"

namespace mk::session {

std::string EncryptUtils::Key() {
    // 10 random bytes as lowercase hex: 20 letters and digits.
    return Settings::current().secret(kKeySetting, 10);
}

std::string EncryptUtils::Encrypt(std::string_view text) {
    return Crypto::scramble(Key(), text);
}

std::string EncryptUtils::Decrypt(std::string_view cipher) {
    return Crypto::unscramble(Key(), cipher);
}

} // namespace mk::session
