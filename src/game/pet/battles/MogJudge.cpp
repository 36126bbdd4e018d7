/*
 * Turns a look into three scores from 0 to 10, a rounded mean, a rank and a comment made of two
 * lines. The first Evaluate resolves ids against the catalogue and hands over to the second, which
 * does the judging. There rarity, the biggest match and level are worked out first, since the
 * mean, the rank and the choice of lines all read them. Nothing is kept between calls, and only
 * the pick within a pool of lines is random.
 */
#include "game/pet/battles/MogJudge.h"

#include "engine/content/Content.h"
#include "engine/core/Random.h"
#include "game/race/protocol/RaceRoomData.h"
#include "game/swag/skins/SkinConfig.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace Vostrelin {
namespace {

/// The judge's lines, by the pool each comes from. `{theme}`, `{skin}`, `{level}`, `{modifier}` and `{slots}` are
/// filled in.
struct MogJudgeLines {
    // Pools for the first half of the comment, chosen by BestLine.
    std::vector<std::string> set, material, rarity, level, modifier, partial, effort, plain;
    // Pools for the second half, chosen by WorstLine.
    std::vector<std::string> bare, halfDressed, noCombo, lowLevel, defaultSkin, commons, twoSlots, oneSlot, flawless;

    void Describe(Fields& f) {
        f("set", set);
        f("material", material);
        f("rarity", rarity);
        f("level", level);
        f("modifier", modifier);
        f("partial", partial);
        f("effort", effort);
        f("plain", plain);
        f("bare", bare);
        f("halfDressed", halfDressed);
        f("noCombo", noCombo);
        f("lowLevel", lowLevel);
        f("defaultSkin", defaultSkin);
        f("commons", commons);
        f("twoSlots", twoSlots);
        f("oneSlot", oneSlot);
        f("flawless", flawless);
    }
};

// The token to look for, then the name to show. Tokens are found anywhere in an id or display
// name, whatever the case, and on a tie BiggestMatch keeps the earlier entry.
constexpr std::array<std::pair<const char*, const char*>, 6> Materials{{{"gold", "Gold"},
                                                                        {"diamon", "Diamond"},
                                                                        {"emerald", "Emerald"},
                                                                        {"silver", "Silver"},
                                                                        {"ruby", "Ruby"},
                                                                        {"iron", "Iron"}}};
// Thresholds must fall from top to bottom, since RankOf takes the first one not above the total:
// 7.49 passes over 7.5 and lands on 6.5, HTN.
constexpr std::array<std::pair<float, const char*>, 8> Ranks{{{9.5f, "GIGACHAD"},
                                                              {8.5f, "CHAD"},
                                                              {7.5f, "CHADLITE"},
                                                              {6.5f, "HTN"},
                                                              {5, "MTN"},
                                                              {3.5f, "LTN"},
                                                              {2, "SUB 5"},
                                                              {0, "SUB 3"}}};

const MogJudgeLines& Lines() {
    return *Content::Load<MogJudgeLines>("config/mog_judge");
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

bool ContainsIgnoringCase(std::string_view text, std::string_view token) {
    return Lower(text).find(Lower(token)) != std::string::npos;
}

struct Fill {
    std::string theme, skin, level, modifier, slots;
};

// An empty pool gives an empty string. After a replacement the search goes on behind the inserted
// text, so a value that holds its own placeholder can't loop forever.
std::string AnyOf(const std::vector<std::string>& pool, const Fill& fill) {
    if (pool.empty()) return {};
    std::string line = pool[Random::Index(pool.size())];
    const std::pair<std::string_view, const std::string*> names[] = {{"{theme}", &fill.theme},
                                                                     {"{skin}", &fill.skin},
                                                                     {"{level}", &fill.level},
                                                                     {"{modifier}", &fill.modifier},
                                                                     {"{slots}", &fill.slots}};
    for (const auto& [name, value] : names)
        for (size_t at = line.find(name); at != std::string::npos; at = line.find(name, at + value->size()))
            line.replace(at, name.size(), *value);
    return line;
}

// The order decides, strongest praise first. Three matching pieces make a combo of 6.67 and pass
// 6.6; two make 3.33 and reach the partial pool only if rarity, level and modifiers don't apply.
// Rarity needs 11 of the 15 points (7.33), level about 64% of the maximum.
std::string BestLine(const MogScore& score, const MogJudge::Match& match, const std::vector<std::string>& modifiers,
                     const Fill& fill) {
    const MogJudgeLines& lines = Lines();
    const float combo = score.Values[MogScore::Combo];
    if (combo >= 6.6f) return AnyOf(match.fromSet ? lines.set : lines.material, fill);
    if (score.Values[MogScore::Rarity] >= 7) return AnyOf(lines.rarity, fill);
    if (score.Values[MogScore::Level] >= 8) return AnyOf(lines.level, fill);
    if (!modifiers.empty()) return AnyOf(lines.modifier, fill);
    if (combo > 0) return AnyOf(lines.partial, fill);
    if (score.Total >= 2) return AnyOf(lines.effort, fill);
    return AnyOf(lines.plain, fill);
}

// Goes from the worst flaw down to none. `pieces` leaves out the skin, so a pig in nothing but a
// rare skin still gets the bare pool. Past the Common skin check the skin fills its slot, so the
// last slot counts mean pieces only.
std::string WorstLine(const MogScore& score, size_t pieces, int emptySlots, SwagRarity skinRarity, const Fill& fill) {
    const MogJudgeLines& lines = Lines();
    if (pieces == 0) return AnyOf(lines.bare, fill);
    if (emptySlots >= 3) return AnyOf(lines.halfDressed, fill);
    if (pieces >= 2 && score.Values[MogScore::Combo] == 0) return AnyOf(lines.noCombo, fill);
    if (score.Values[MogScore::Level] <= 1) return AnyOf(lines.lowLevel, fill);
    if (skinRarity == SwagRarity::Common) return AnyOf(lines.defaultSkin, fill);
    if (score.Values[MogScore::Rarity] <= 4) return AnyOf(lines.commons, fill);
    if (emptySlots == 2) return AnyOf(lines.twoSlots, fill);
    if (emptySlots == 1) return AnyOf(lines.oneSlot, fill);
    return AnyOf(lines.flawless, fill);
}

} // namespace

MogScore MogJudge::Evaluate(const PigLook& look, int pigLevel, int maxLevel, const SwagBoxesConfig& catalog,
                            const SkinLookup& findSkin) {
    const SkinConfig* skin = look.SkinId && findSkin ? findSkin(*look.SkinId) : nullptr;
    SwagItems items;
    for (const std::string& id : look.Swag)
        if (const SwagBoxItemConfig* item = catalog.GetById(id)) items.push_back(item);
    return Evaluate(skin, SkinItemOf(skin, catalog), pigLevel, maxLevel, items, catalog.SigmaSets());
}

MogScore MogJudge::Evaluate(const SkinConfig* skin, const SwagBoxItemConfig* skinItem, int pigLevel, int maxLevel,
                            const SwagItems& items, const std::vector<SwagSetConfig>& sets) {
    // The skin comes in through its own arguments, so skin items are left out here or it would be
    // scored twice.
    SwagItems pieces;
    for (const SwagBoxItemConfig* item : items)
        if (item && item->itemType != SwagItemType::Skin) pieces.push_back(item);
    const SwagRarity skinRarity = SkinRarity(skin, skinItem);
    const bool skinCounts = skinRarity != SwagRarity::Common;
    // The asset's own name, not the folders it sits in.
    const std::string_view asset = skin ? std::string_view(skin->skinPrefab.Path()) : std::string_view();
    // Searched for a set's theme in BiggestMatch. When the path has no slash, rfind gives npos,
    // and npos + 1 wraps to 0, which takes the whole path.
    const std::string skinKey = (skinItem ? skinItem->id : std::string()) + " " + (skin ? skin->skinId : "") + " " +
                                std::string(asset.substr(asset.rfind('/') + 1));
    const int most = std::max(maxLevel, 1);
    const int level = std::clamp(pigLevel, 0, most);

    MogScore score;
    // A Common skin earns nothing, though a Common piece earns 1. Two Rare pieces with a Common
    // skin make 4 points: 4 * 10 / 15 = 2.67.
    int points = skinCounts ? Points(skinRarity) : 0;
    for (const SwagBoxItemConfig* piece : pieces)
        points += Points(piece->rarity);
    score.Values[MogScore::Rarity] = std::min(10.f, static_cast<float>(points) * 10.f / MaxRarityPoints);
    const size_t counted = pieces.size() + (skinCounts ? 1 : 0);
    score.Details[MogScore::Rarity] = counted == 0   ? "naked"
                                      : counted == 1 ? "1 item"
                                                     : std::to_string(counted) + " items";

    const Match match = BiggestMatch(pieces, skinItem, skinKey, sets);
    // One piece is no match; 2 give 3.33, 3 give 6.67, and 4 or more the full 10.
    score.Values[MogScore::Combo] =
        match.count < 2 ? 0.f : std::min(10.f, static_cast<float>(match.count - 1) * 10.f / 3.f);
    std::string shortTheme = match.theme;
    if (shortTheme.size() >= 4 && shortTheme.ends_with(" Set")) shortTheme.resize(shortTheme.size() - 4);
    score.Details[MogScore::Combo] =
        match.count >= 2 ? shortTheme + " x" + std::to_string(match.count) : std::string("no combo");

    // The root favours early growth: level 25 of 100 already scores 5, not 2.5.
    score.Values[MogScore::Level] = 10.f * std::sqrt(static_cast<float>(level) / static_cast<float>(most));
    score.Details[MogScore::Level] = std::to_string(level);

    // Rounded to hundredths before ranking, so a mean of 7.496 becomes 7.5 and ranks CHADLITE, and
    // Compare calls two looks equal when they agree to two decimals.
    const float mean = std::clamp((score.Values[0] + score.Values[1] + score.Values[2]) / 3.f, 0.f, 10.f);
    score.Total = std::nearbyint(mean * 100.f) / 100.f;
    score.Rank = RankOf(score.Total);

    std::vector<std::string> modifiers;
    for (const SwagBoxItemConfig* piece : pieces)
        if (piece->rarity == SwagRarity::Modifier) modifiers.push_back(piece->displayName);
    if (skinRarity == SwagRarity::Modifier) modifiers.push_back(SkinName(skin, skinItem));

    // A set, so two pieces in one slot fill it once. Three filled slots and a Common skin leave 4
    // - 3 + 1 = 2 empty.
    std::set<EquipSlot> filled;
    for (const SwagBoxItemConfig* piece : pieces)
        if (const auto slot = EquipSlots::Of(piece->itemType)) filled.insert(*slot);
    const int emptySlots = PieceSlots - static_cast<int>(filled.size()) + (skinCounts ? 0 : 1);

    // Must follow the order of Fill's fields; all are strings, so a swap would still compile.
    const Fill fill{match.theme, SkinName(skin, skinItem), std::to_string(level),
                    modifiers.empty() ? std::string() : modifiers.front(), std::to_string(emptySlots)};
    score.Comment =
        BestLine(score, match, modifiers, fill) + " " + WorstLine(score, pieces.size(), emptySlots, skinRarity, fill);
    return score;
}

int MogJudge::Compare(const MogScore& a, const MogScore& b) {
    return a.Total > b.Total ? 1 : a.Total < b.Total ? -1 : 0;
}

// Matches by the address of the loaded skin, not by its id, so `skin` must be the same object the
// catalogue's item refers to.
const SwagBoxItemConfig* MogJudge::SkinItemOf(const SkinConfig* skin, const SwagBoxesConfig& catalog) {
    if (!skin) return nullptr;
    for (const SwagBoxItemConfig& item : catalog.Items())
        if (item.itemType == SwagItemType::Skin && item.skin && item.skin.Get() == skin) return &item;
    return nullptr;
}

// The catalogue item's rarity decides. Without an item, a free skin with no unlock level is
// Common, while one that costs 0 but unlocks at level 3 is Rare.
SwagRarity MogJudge::SkinRarity(const SkinConfig* skin, const SwagBoxItemConfig* skinItem) {
    if (skinItem) return skinItem->rarity;
    if (!skin || (skin->cost == 0 && skin->UnlockTamagochiLevel() < 1)) return SwagRarity::Common;
    return SwagRarity::Rare;
}

int MogJudge::Points(SwagRarity rarity) {
    switch (rarity) {
    case SwagRarity::Common: return 1;
    case SwagRarity::Rare: return 2;
    default: return 3;
    }
}

std::string MogJudge::SkinName(const SkinConfig* skin, const SwagBoxItemConfig* skinItem) {
    if (skinItem && !skinItem->displayName.empty()) return skinItem->displayName;
    if (skin && !skin->displayName.empty()) return skin->displayName;
    return "Pig";
}

// Cuts the first id down to what it shares with the others: "ninja_hat" and "ninja_mask" give
// "ninja_". A single id gives itself whole; no ids, or fewer than 3 shared characters, give no
// theme.
std::optional<std::string> MogJudge::ThemeOf(const SwagSetConfig& set) {
    std::vector<std::string_view> ids;
    for (const SwagBoxItemConfig* item : set.items)
        if (item && !item->id.empty()) ids.push_back(item->id);
    if (ids.empty()) return std::nullopt;
    std::string_view prefix = ids.front();
    for (std::string_view id : ids) {
        size_t same = 0;
        while (same < prefix.size() && same < id.size() && prefix[same] == id[same])
            ++same;
        prefix = prefix.substr(0, same);
    }
    if (prefix.size() < 3) return std::nullopt;
    return std::string(prefix);
}

bool MogJudge::Mentions(const SwagBoxItemConfig& item, std::string_view token) {
    return ContainsIgnoringCase(item.id, token) || ContainsIgnoringCase(item.displayName, token);
}

// Only a strictly higher count replaces the best, and sets go first, so on a tie a set beats a
// material. The result may hold a count of 1, which Evaluate treats as no combo.
MogJudge::Match MogJudge::BiggestMatch(const SwagItems& pieces, const SwagBoxItemConfig* skinItem,
                                       std::string_view skinKey, const std::vector<SwagSetConfig>& sets) {
    Match best;
    for (const SwagSetConfig& set : sets) {
        int count = 0;
        for (const SwagBoxItemConfig* piece : pieces)
            if (std::ranges::find(set.items, piece) != set.items.end()) ++count;
        const std::optional<std::string> theme = ThemeOf(set);
        // The skin can add to a set already worn but can't start one.
        if (count > 0 && theme && ContainsIgnoringCase(skinKey, *theme)) ++count;
        if (count > best.count) best = {count, set.displayName, true};
    }
    for (const auto& [token, name] : Materials) {
        int count = static_cast<int>(
            std::ranges::count_if(pieces, [token](const SwagBoxItemConfig* piece) { return Mentions(*piece, token); }));
        // Here the skin needs no piece beside it, but it counts only through its catalogue item.
        if (skinItem && Mentions(*skinItem, token)) ++count;
        if (count > best.count) best = {count, name, false};
    }
    return best;
}

std::string MogJudge::RankOf(float total) {
    for (const auto& [threshold, name] : Ranks)
        if (threshold <= total) return name;
    return Ranks.back().second;
}

} // namespace Vostrelin
