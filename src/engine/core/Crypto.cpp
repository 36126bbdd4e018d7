/*
 * Wraps OpenSSL's digests, HMAC, Base64 and random source so that bytes go in and out as strings,
 * and adds hex conversion and GUIDs. Malformed text gives an empty optional, while a failing
 * digest, HMAC or random source throws, so callers never receive a buffer that was left unfilled.
 */
#include "engine/core/Crypto.h"

#include <fmt/format.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace Engine::Crypto {
namespace {

unsigned char* Bytes(std::string& text) {
    return reinterpret_cast<unsigned char*>(text.data());
}
const unsigned char* Bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

// The string is sized from the algorithm before the call, because EVP_Digest writes straight into
// it.
std::string Digest(std::string_view bytes, const EVP_MD* algorithm) {
    std::string digest(static_cast<size_t>(EVP_MD_get_size(algorithm)), '\0');
    if (EVP_Digest(bytes.data(), bytes.size(), Bytes(digest), nullptr, algorithm, nullptr) != 1)
        throw std::runtime_error(fmt::format("The digest {} is not available", EVP_MD_get0_name(algorithm)));
    return digest;
}

} // namespace

std::string Md5(std::string_view bytes) {
    return Digest(bytes, EVP_md5());
}
std::string Sha256(std::string_view bytes) {
    return Digest(bytes, EVP_sha256());
}

std::string HmacSha256(std::string_view key, std::string_view bytes) {
    std::string mac(static_cast<size_t>(EVP_MD_get_size(EVP_sha256())), '\0');
    unsigned int size = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), Bytes(bytes), bytes.size(), Bytes(mac), &size) ||
        size != mac.size())
        throw std::runtime_error("HMAC-SHA256 is not available");
    return mac;
}

bool SameBytes(std::string_view a, std::string_view b) {
    // The length test comes first because CRYPTO_memcmp reads the same count from both sides. Only
    // strings of different lengths return early.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string ToHex(std::string_view bytes) {
    // Bytes are viewed as unsigned, so each is 0 to 255 and fills exactly two digits.
    return fmt::format("{:02x}", fmt::join(Bytes(bytes), Bytes(bytes) + bytes.size(), ""));
}

std::optional<std::string> FromHex(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    const auto digit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string bytes(text.size() / 2, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        const int high = digit(text[2 * i]);
        const int low = digit(text[2 * i + 1]);
        // The check covers both digits before they are combined, since -1 would otherwise blend
        // into a plausible byte.
        if (high < 0 || low < 0) return std::nullopt;
        bytes[i] = static_cast<char>(high * 16 + low);
    }
    return bytes;
}

std::string ToBase64(std::string_view bytes) {
    // Each group of up to three bytes becomes four characters, so one byte needs (1 + 2) / 3 * 4 =
    // 4. EVP_EncodeBlock also writes a closing zero, which lands on the string's own terminator.
    std::string text((bytes.size() + 2) / 3 * 4, '\0');
    EVP_EncodeBlock(Bytes(text), Bytes(bytes), static_cast<int>(bytes.size()));
    return text;
}

std::optional<std::string> FromBase64(std::string_view text) {
    const size_t padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
    // An equals sign may stand only in the final padding, so "====" is rejected: its first one is
    // at 0, before 4 - 2.
    if (text.size() % 4 != 0 || text.find('=') < text.size() - padding) return std::nullopt;
    std::string bytes(text.size() / 4 * 3, '\0');
    // The decoder returns -1 for a bad character and a smaller count when it trims surrounding
    // whitespace; either differs from the full size.
    if (EVP_DecodeBlock(Bytes(bytes), Bytes(text), static_cast<int>(text.size())) != std::ssize(bytes))
        return std::nullopt;
    // Padding is decoded as zero bytes, which are cut here: "QQ==" yields three bytes, of which
    // one stays.
    bytes.resize(bytes.size() - padding);
    return bytes;
}

std::string RandomBytes(size_t count) {
    std::string bytes(count, '\0');
    if (RAND_bytes(Bytes(bytes), static_cast<int>(count)) != 1)
        throw std::runtime_error("The system has no secure random source");
    return bytes;
}

std::string NewGuid() {
    std::string bytes = RandomBytes(16);
    bytes[6] = static_cast<char>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<char>((bytes[8] & 0x3F) | 0x80); // the RFC 4122 variant
    std::string text = ToHex(bytes);
    // The positions count the hyphens already inserted, so they must be taken in rising order.
    for (const size_t at : {8u, 13u, 18u, 23u})
        text.insert(at, "-");
    return text;
}

} // namespace Engine::Crypto
