#pragma once

#include <optional>
#include <string>
#include <string_view>

/// Digests, byte encodings and secure random values. Bytes travel in `std::string`. Safe on any thread.
namespace Engine::Crypto {

std::string Md5(std::string_view bytes);
std::string Sha256(std::string_view bytes);
/// HMAC-SHA256 of `bytes` under `key`, as 32 bytes.
std::string HmacSha256(std::string_view key, std::string_view bytes);
/// Compares in a time that does not depend on where the two differ.
bool SameBytes(std::string_view a, std::string_view b);

/// Lower case: `ToHex(Md5(text))`.
std::string ToHex(std::string_view bytes);
/// The bytes of hexadecimal digits in either case; none for an odd count or another character.
std::optional<std::string> FromHex(std::string_view text);
std::string ToBase64(std::string_view bytes);
std::optional<std::string> FromBase64(std::string_view text);

/// From the operating system, never from the game's seed.
std::string RandomBytes(size_t count);
/// A random GUID, 36 characters in lower case with hyphens.
std::string NewGuid();

} // namespace Engine::Crypto
