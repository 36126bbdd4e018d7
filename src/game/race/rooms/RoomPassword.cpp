/*
 * Builds and checks the salted hash that stands for a room's password, and orders version strings.
 * CreateVerifier, Check and ClaimFor share Hash, so a change to it makes verifiers from older
 * builds fail. Compare splits versions with Parts and reads them with Number, and its result
 * decides the wording of the mismatch exception.
 */
#include "game/race/rooms/RoomPassword.h"

#include "engine/core/Crypto.h"
#include "engine/core/Strings.h"
#include "game/rules/MultiplayerSettings.h"

#include <charconv>

namespace Vostrelin {

namespace {

// The salt goes in as its hex text, not as raw bytes, so callers pass what stands before the colon
// without decoding it. Eight bytes of digest become 16 hex digits.
std::string Hash(std::string_view salt, std::string_view password) {
    return Crypto::ToHex(Crypto::Sha256(std::string(salt) + std::string(password)).substr(0, RoomPassword::HashBytes));
}

// Empty parts are kept: "1..2" gives "1", "" and "2", and an empty text gives one empty part. The
// views point into `text`, which must outlive them.
std::vector<std::string_view> Parts(std::string_view text) {
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t dot = text.find('.', start);
        parts.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) return parts;
        start = dot + 1;
    }
}

std::optional<int64_t> Number(std::string_view part) {
    // Checked first because from_chars would accept a minus sign. A number too large for int64_t
    // also ends as nullopt, and Compare then treats the part as text.
    if (part.empty() || !std::ranges::all_of(part, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    int64_t value = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (error != std::errc() || end != part.data() + part.size()) return std::nullopt;
    return value;
}

} // namespace

bool RoomPassword::IsValid(const std::optional<std::string>& password) {
    if (!password) return false;
    // Counts UTF-16 units, so a character outside the basic plane, such as most emoji, counts as
    // two.
    const int length = Strings::Utf16Length(*password);
    return length >= MultiplayerSettings::PasswordMinLength && length <= MultiplayerSettings::PasswordMaxLength;
}

std::string RoomPassword::CreateVerifier(std::string_view password, RandomGenerator& random) {
    std::string salt;
    for (int i = 0; i < SaltBytes; ++i)
        salt.push_back(static_cast<char>(random.Range(0, 256)));
    const std::string saltText = Crypto::ToHex(salt);
    return saltText + ":" + Hash(saltText, password);
}

bool RoomPassword::Check(std::string_view verifier, std::string_view password) {
    if (verifier.empty()) return true;
    const size_t colon = verifier.find(':');
    // Refuses ":hash", "salt" and "salt:", which lack one of the two halves.
    if (colon == 0 || colon == std::string_view::npos || colon + 1 == verifier.size()) return false;
    return verifier.substr(colon + 1) == Hash(verifier.substr(0, colon), password);
}

bool RoomPassword::CanCheck(std::string_view verifier) {
    return verifier.find(':') != std::string_view::npos;
}

std::string RoomPassword::ClaimFor(std::string_view listed, std::string_view password) {
    // Without a colon, find gives npos and substr takes the whole text, so a bare salt and a whole
    // verifier both work.
    const std::string_view salt = listed.substr(0, listed.find(':'));
    return std::string(salt) + ":" + Hash(salt, password);
}

int AppVersionOrder::Compare(std::string_view a, std::string_view b) {
    const std::vector<std::string_view> left = Parts(a), right = Parts(b);
    for (size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
        const std::string_view x = i < left.size() ? left[i] : "0", y = i < right.size() ? right[i] : "0";
        const std::optional<int64_t> m = Number(x), n = Number(y);
        // Numeric only if both parts are numbers: "1.10" is above "1.9" since 10 > 9, while "10"
        // against "9b" is compared as text and comes out lower.
        const int order = m && n ? (*m < *n ? -1 : *m > *n ? 1 : 0) : (x < y ? -1 : x > y ? 1 : 0);
        if (order != 0) return order;
    }
    return 0;
}

// The base is initialised before HostVersion, so TextFor reads the string before it is moved from.
AppVersionMismatchException::AppVersionMismatchException(std::string hostVersion, std::string_view ownVersion)
    : MultiplayerRoomException(TextFor(hostVersion, ownVersion)), HostVersion(std::move(hostVersion)) {}

std::string AppVersionMismatchException::TextFor(std::string_view hostVersion, std::string_view ownVersion) {
    std::string text = "The host uses a different app version: " + std::string(hostVersion);
    if (AppVersionOrder::Compare(hostVersion, ownVersion) > 0) text += "\nPlease update the app.";
    return text;
}

} // namespace Vostrelin
