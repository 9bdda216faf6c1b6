/*
 * Pins down the text scrambling and the parts it is built from: MD5, two-key triple DES, Base64
 * and a UTF-8 check. Scrambling takes the MD5 digest of a passphrase as the key, encrypts the text
 * and writes the result as Base64; unscrambling goes the other way and throws CryptoError when a
 * step fails. Fixed vectors check agreement with OpenSSL, round trips cover the padding, and lists
 * of malformed input check that errors are reported.
 */
#include "platform/net/Crypto.h"

#include <gtest/gtest.h>

using mk::Crypto;
using mk::CryptoError;

namespace {

// The digest and cipher texts below hold for this exact text, so changing it means making them all
// again.
const char* kPass = "Ab3dE5gH7jK9mN1pQ3sT";

Crypto::Bytes bytesOf(std::string_view s) {
    return {s.begin(), s.end()};
}

// Writes two lower-case digits per byte, high half first, as digests are usually printed.
std::string hex(std::span<const std::uint8_t> b) {
    static const char* d = "0123456789abcdef";
    std::string s;
    for (auto c : b) {
        s += d[c >> 4];
        s += d[c & 15];
    }
    return s;
}

} // namespace

TEST(Crypto, Md5MatchesKnownDigests) {
    EXPECT_EQ(hex(Crypto::md5("")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(hex(Crypto::md5(kPass)), "39318d522cffb4823a2981b950059180");
}

// Vectors made with: printf %s TEXT | openssl enc -des-ede -K <md5 of kPass> -nosalt -base64 -A
TEST(Crypto, ScrambleMatchesOpensslCommandLine) {
    struct Case {
        const char* plain;
        const char* cipher;
    } cases[] = {
        {"", "QtV3k5WgpBU="},
        {"hello", "4E/DdoO2MMU="},
        {"12345678", "RxtJLOvlfmxC1XeTlaCkFQ=="}, // a whole block gains a full padding block
        {"remote_pref", "7jiyDJXTFKrP/maMNHpcXA=="},
        {"{\"AccessToken\":\"abc\",\"LaunchCount\":2}",
         "2/Pyvt6LTwzDNFgnxJR3EjybkdiTTN8E51MZKA7BlXrTT+N3oSmQqg=="},
        {"h\xc3\xa9llo w\xc3\xb6rld \xe2\x9c\x93", "dQGlmqJXdM/JRLO+LLqn+YnTyp2cmg12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(Crypto::scramble(kPass, c.plain), c.cipher);
        EXPECT_EQ(Crypto::unscramble(kPass, c.cipher), c.plain);
    }
}

TEST(Crypto, TripleDesRoundTripsEveryLengthAroundTheBlock) {
    Crypto::TripleDesKey key = Crypto::md5("k");
    // The lengths 0 to 17 take in both sides of one block and of two.
    for (size_t n = 0; n <= 17; ++n) {
        Crypto::Bytes plain(n);
        for (size_t i = 0; i < n; ++i)
            plain[i] = static_cast<std::uint8_t>(i * 37 + 1);
        auto cipher = Crypto::tripleDesEncrypt(key, plain);
        // Padding always adds between 1 and 8 bytes: 7 bytes become 8, 8 become 16 and 17 become
        // 24.
        EXPECT_EQ(cipher.size(), (n / 8 + 1) * 8) << n;
        EXPECT_EQ(Crypto::tripleDesDecrypt(key, cipher), plain) << n;
    }
}

TEST(Crypto, DecryptRejectsBadLengthsAndWrongKey) {
    Crypto::TripleDesKey key = Crypto::md5("k");
    EXPECT_THROW(Crypto::tripleDesDecrypt(key, {}), CryptoError);
    EXPECT_THROW(Crypto::tripleDesDecrypt(key, Crypto::Bytes(7, 1)), CryptoError);
    auto cipher = Crypto::tripleDesEncrypt(key, bytesOf("some preference value"));
    auto truncated = cipher;
    // 21 characters were padded to 24 bytes. Cutting the last block leaves a valid length, but the
    // text now ends in a space, which is no valid padding value.
    truncated.resize(truncated.size() - 8);
    EXPECT_THROW(Crypto::tripleDesDecrypt(key, truncated), CryptoError);

    std::string scrambled = Crypto::scramble(kPass, "{\"LaunchCount\":3}");
    EXPECT_THROW(Crypto::unscramble("another key of twenty", scrambled), CryptoError);
}

TEST(Crypto, Base64EncodesWithPaddingOnOneLine) {
    EXPECT_EQ(Crypto::base64Encode(bytesOf("")), "");
    EXPECT_EQ(Crypto::base64Encode(bytesOf("f")), "Zg==");
    EXPECT_EQ(Crypto::base64Encode(bytesOf("fo")), "Zm8=");
    EXPECT_EQ(Crypto::base64Encode(bytesOf("foo")), "Zm9v");
    // 100 bytes give 136 characters, longer than the lines at which many encoders wrap their
    // output.
    Crypto::Bytes big(100, 0xfb);
    std::string text = Crypto::base64Encode(big);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(Crypto::base64Decode(text), big);
}

TEST(Crypto, Base64DecodeDropsPaddedBytes) {
    EXPECT_EQ(Crypto::base64Decode(""), Crypto::Bytes{});
    EXPECT_EQ(Crypto::base64Decode("Zg=="), bytesOf("f"));
    EXPECT_EQ(Crypto::base64Decode("Zm8="), bytesOf("fo"));
    EXPECT_EQ(Crypto::base64Decode("Zm9v"), bytesOf("foo"));
    // Covers the last two characters of the alphabet, with values 62 and 63.
    EXPECT_EQ(Crypto::base64Decode("+/+/"), (Crypto::Bytes{0xfb, 0xff, 0xbf}));
}

TEST(Crypto, Base64DecodeIsStrict) {
    using namespace std::string_view_literals;
    // The sv suffix keeps the length of the literal. Without it, the entry with a zero byte would
    // end there and be the valid "Zm9v".
    for (std::string_view bad : {"Zg="sv, "Zm9"sv, "Zm9v\n"sv, " Zm9v"sv, "Zm9v===="sv, "Z==="sv, "Zg=a"sv,
                                 "=Zg="sv, "Zm-v"sv, "Zm_v"sv, "Zm9v\0AAA"sv}) {
        SCOPED_TRACE(std::string(bad));
        EXPECT_THROW(Crypto::base64Decode(bad), CryptoError);
    }
    try {
        Crypto::base64Decode("Zm9v!AAA");
        FAIL();
    } catch (const CryptoError& e) {
        // Positions count from 0, so the character after "Zm9v" is number 4.
        EXPECT_STREQ(e.what(), "Base64: invalid character at position 4");
    }
}

TEST(Crypto, UnscrambleReportsGarbageInput) {
    // The inputs fail at different stages. The last decodes to exactly 8 bytes, a full block, so
    // only the decrypted content can give it away.
    for (const char* bad : {"", "not base64!", "4E/DdoO2MMU", "4E/Ddo==", "AAAAAAAAAAA="}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Crypto::unscramble(kPass, bad), CryptoError);
    }
}

TEST(Crypto, Utf8Validation) {
    EXPECT_TRUE(Crypto::isValidUtf8("plain \xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x98\x80"));
    // In order: a cut-off sequence, an overlong form, a surrogate, a value above U+10FFFF, a byte
    // that UTF-8 does not use, and a continuation byte with no lead.
    for (const char* bad : {"\xc3", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xff", "a\x80"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Crypto::isValidUtf8(bad));
    }
}
