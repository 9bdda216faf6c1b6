#pragma once
// Small OpenSSL 3 helpers behind the scrambled records: MD5, two-key Triple-DES (K1,K2,K1) in ECB mode
// with PKCS#7 padding, Base64 (standard alphabet, padded, one line) and the scramble/unscramble pair
// built from them.
//
// Errors: every operation that reads outside input (Base64 decode, decryption, unscramble) throws
// `mk::CryptoError` whose what() names what was wrong ("Base64: ...", "Triple-DES: ...", ...). The
// message never contains the key or the text being processed. Encoding never fails on valid
// arguments; an OpenSSL failure there is reported with CryptoError as well.
#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace mk {

class CryptoError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Crypto {
  public:
    using Bytes = std::vector<std::uint8_t>;
    using Md5Digest = std::array<std::uint8_t, 16>;
    // Two-key Triple-DES key: K1 = bytes 0..7, K2 = bytes 8..15 (used as K1,K2,K1).
    using TripleDesKey = std::array<std::uint8_t, 16>;

    // MD5 of the bytes of `text` (callers pass UTF-8 text).
    static Md5Digest md5(std::string_view text);

    // DES-EDE-ECB with PKCS#7 padding. Encrypting n bytes gives (n / 8 + 1) * 8 bytes; empty input
    // gives one block. Decrypt throws CryptoError when the input is empty, not a whole number of
    // 8-byte blocks, or its padding is wrong (the usual sign of a wrong key).
    static Bytes tripleDesEncrypt(const TripleDesKey& key, std::span<const std::uint8_t> plain);
    static Bytes tripleDesDecrypt(const TripleDesKey& key, std::span<const std::uint8_t> cipher);

    // Standard Base64 with '=' padding and no line breaks.
    static std::string base64Encode(std::span<const std::uint8_t> bytes);
    // Strict decode: length a multiple of 4, alphabet characters only, '=' only as the last one or
    // two characters; no whitespace. "" decodes to no bytes. Throws CryptoError otherwise.
    static Bytes base64Decode(std::string_view text);

    // Base64(DES-EDE-ECB(key = MD5(passPhrase), bytes of plainText)).
    static std::string scramble(std::string_view passPhrase, std::string_view plainText);
    // Inverse of scramble. Throws CryptoError when the text is not valid Base64, does not decrypt
    // under this pass phrase, or the result is not valid UTF-8.
    static std::string unscramble(std::string_view passPhrase, std::string_view cipherText);

    // True when `bytes` is well-formed UTF-8 (no overlongs, no surrogates, at most U+10FFFF).
    static bool isValidUtf8(std::string_view bytes);
};

} // namespace mk
