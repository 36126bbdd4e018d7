/*
 * Turns loose input into values that can be used and gives seeded racers repeatable names. The
 * functions keep no state between calls: a name list is worked out afresh from its seed, salt and
 * count, each seat taking one draw as an index into a fixed table.
 */
#include "server/players/FunctionHelpers.h"

#include "engine/core/RandomGenerator.h"
#include "engine/core/Strings.h"

namespace Server {

using namespace Engine;

namespace {
constexpr int NicknameUnits = 16;
} // namespace

// Draws index this table, so adding, removing or reordering names changes what existing seeds
// yield.
const std::vector<std::string_view> SeededNames = {
    "Truffle",    "Oinkers",  "Mudlark", "Hamlet_7", "PorkChop", "Snouty",  "Bacon_Bit", "Curly",
    "HoofHero",   "Sir_Oink", "Piggles", "Wilbur",   "Sausage",  "Grunt99", "Rasher",    "Squeal",
    "TrotterTom", "Pinky",    "Babe_42", "Hogwash",  "Slop",     "Bristle", "Muddy",     "Snorkel"};

std::string CleanNickname(std::string_view text) {
    std::u32string kept;
    for (const char32_t c : Strings::Decode(text))
        if (!Strings::IsControl(c) && c != '<' && c != '>') kept.push_back(c);
    // Trimmed again because the cut can leave a space at the end.
    return Strings::Trim(Strings::CutUtf16(Strings::Trim(Strings::Encode(kept)), NicknameUnits));
}

int64_t ToLong(const std::string& text) {
    return Strings::ParseLong(text).value_or(0);
}

int ToInt(const std::string& text) {
    return static_cast<int>(ToLong(text));
}

double Draw(int64_t seed, int seat, int salt) {
    // The seat starts at bit 20, so salts from 0 to 1048575 never overlap it.
    RandomGenerator random(static_cast<uint64_t>(seed) * 0x9E3779B97F4A7C15ULL ^ static_cast<uint64_t>(seat) << 20 ^
                           static_cast<uint64_t>(salt));
    random.NextBits();
    return random.NextDouble();
}

std::vector<std::string> SeededNicknames(int64_t seed, int salt, int count) {
    const size_t names = SeededNames.size();
    std::vector<bool> taken(names, false);
    std::vector<std::string> nicknames;
    for (int i = 0; i < count; ++i) {
        size_t pick = static_cast<size_t>(Draw(seed, i, salt) * static_cast<double>(names));
        // With 24 names, seat 24 drawing index 7 becomes "Curly24". Leaving here also matters
        // because the search below would never end once every name is taken.
        if (static_cast<size_t>(i) >= names) {
            nicknames.push_back(std::string(SeededNames[pick]) + std::to_string(i));
            continue;
        }
        // Index 23, when taken, wraps to 0.
        while (taken[pick])
            pick = (pick + 1) % names;
        taken[pick] = true;
        nicknames.emplace_back(SeededNames[pick]);
    }
    return nicknames;
}

std::optional<int64_t> Integer(const Json& request, const char* key) {
    const auto found = request.find(key);
    if (found == request.end() || !found->is_number_integer()) return std::nullopt;
    return found->get<int64_t>();
}

Json Refusal(std::string_view error) {
    return {{"ok", false}, {"error", error}};
}

} // namespace Server
