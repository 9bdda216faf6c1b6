/*
 * Wraps OpenSSL's digest, cipher and Base64 calls in functions that throw CryptoError instead of
 * returning codes. Scrambling hashes the pass phrase into a key, encrypts and then encodes;
 * unscrambling runs the same steps backwards and checks that the result is text. The functions
 * share no state of their own, and the OpenSSL contexts are local to a call.
 */
#include "platform/net/Crypto.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <memory>

namespace mk {

namespace {

// Deleter for unique_ptr, so the context is freed on the throwing exits as well.
struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

[[noreturn]] void fail(const std::string& what) {
    ERR_clear_error(); // keep OpenSSL's per-thread error queue from growing
    throw CryptoError(what);
}

// Shared by both directions. The context keeps OpenSSL's default padding, which adds 1 to 8 bytes
// when encrypting and is checked and removed when decrypting.
Crypto::Bytes runCipher(const Crypto::TripleDesKey& key, std::span<const std::uint8_t> in, bool encrypt) {
    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) fail("Triple-DES: cannot create a cipher context");
    if (EVP_CipherInit_ex(ctx.get(), EVP_des_ede_ecb(), nullptr, key.data(), nullptr, encrypt ? 1 : 0) != 1)
        fail("Triple-DES: cipher DES-EDE-ECB is not available");
    const int block = 8;
    // One spare block holds the padding: 8 bytes of plain text fill 16 bytes of output.
    Crypto::Bytes out(in.size() + block);
    int written = 0;
    // Empty input skips the update; when encrypting, the final call still produces one full block
    // of padding.
    if (!in.empty() &&
        EVP_CipherUpdate(ctx.get(), out.data(), &written, in.data(), static_cast<int>(in.size())) != 1)
        fail(encrypt ? "Triple-DES: encryption failed" : "Triple-DES: decryption failed");
    int last = 0;
    // The final block goes right behind what the update wrote. A wrong key can still yield valid
    // padding by chance, so success here does not prove the key.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1)
        fail(encrypt ? "Triple-DES: encryption failed"
                     : "Triple-DES: bad padding after decryption (wrong key or damaged data)");
    out.resize(static_cast<size_t>(written + last));
    return out;
}

// base64Decode uses just the sign of the result, to reject characters outside the alphabet; '='
// also gives -1 and is therefore tested before this is called.
int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

} // namespace

Crypto::Md5Digest Crypto::md5(std::string_view text) {
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    Md5Digest digest{};
    unsigned int len = 0;
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), text.data(), text.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), digest.data(), &len) != 1 || len != digest.size())
        fail("MD5: digest failed");
    return digest;
}

Crypto::Bytes Crypto::tripleDesEncrypt(const TripleDesKey& key, std::span<const std::uint8_t> plain) {
    return runCipher(key, plain, true);
}

Crypto::Bytes Crypto::tripleDesDecrypt(const TripleDesKey& key, std::span<const std::uint8_t> cipher) {
    if (cipher.empty()) fail("Triple-DES: cipher text is empty");
    if (cipher.size() % 8 != 0)
        fail("Triple-DES: cipher text length " + std::to_string(cipher.size()) +
             " is not a multiple of the 8-byte block");
    return runCipher(key, cipher, false);
}

std::string Crypto::base64Encode(std::span<const std::uint8_t> bytes) {
    // Four characters per started group of three bytes: 4 bytes give 4 * (6 / 3) = 8.
    // EVP_EncodeBlock also writes a closing zero, which lands on the string's own terminator.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    if (bytes.empty()) return out;
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                            static_cast<int>(bytes.size()));
    if (n < 0) fail("Base64: encoding failed");
    out.resize(static_cast<size_t>(n));
    return out;
}

Crypto::Bytes Crypto::base64Decode(std::string_view text) {
    if (text.empty()) return {};
    if (text.size() % 4 != 0)
        fail("Base64: length " + std::to_string(text.size()) + " is not a multiple of 4");
    size_t padding = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '=') {
            // Just the last two positions may hold '='. "A=BC" fails here; "AB=C" passes here and
            // fails at the 'C', because padding has already been counted.
            if (i + 2 < text.size()) fail("Base64: '=' before the end at position " + std::to_string(i));
            ++padding;
        } else if (base64Value(c) < 0) {
            fail("Base64: invalid character at position " + std::to_string(i));
        } else if (padding > 0) {
            fail("Base64: data after '=' padding at position " + std::to_string(i));
        }
    }
    Bytes out(text.size() / 4 * 3);
    // "TQ==" decodes to 3 bytes, of which 2 stand for padding, leaving 1. The loop above has
    // already refused whitespace, which EVP_DecodeBlock would otherwise trim at the ends.
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                            static_cast<int>(text.size()));
    if (n < 0 || static_cast<size_t>(n) < padding) fail("Base64: decoding failed");
    // EVP_DecodeBlock counts the bytes that the '=' padding stands for; drop them.
    out.resize(static_cast<size_t>(n) - padding);
    return out;
}

std::string Crypto::scramble(std::string_view passPhrase, std::string_view plainText) {
    // The digest serves as the key without conversion: both types are arrays of 16 bytes.
    TripleDesKey key = md5(passPhrase);
    auto cipher =
        tripleDesEncrypt(key, {reinterpret_cast<const std::uint8_t*>(plainText.data()), plainText.size()});
    return base64Encode(cipher);
}

std::string Crypto::unscramble(std::string_view passPhrase, std::string_view cipherText) {
    TripleDesKey key = md5(passPhrase);
    Bytes plain = tripleDesDecrypt(key, base64Decode(cipherText));
    std::string text(plain.begin(), plain.end());
    // Catches a wrong pass phrase whose decrypted padding happened to look right.
    if (!isValidUtf8(text)) fail("unscramble: decrypted bytes are not UTF-8 text (wrong key?)");
    return text;
}

// Takes the sequence length from the lead byte, gathers the payload bits and then checks the
// value. Empty text is valid.
bool Crypto::isValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        size_t len = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is refused before its missing bytes are read.
        if (i + len > s.size()) return false;
        for (size_t k = 1; k < len; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Refuses values that fit a shorter form: C0 AF carries 0x2F, which needs one byte.
        if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000)) return false;
        // ED A0 80 yields 0xD800, a surrogate, and is refused although its bit pattern is well
        // formed.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

} // namespace mk
