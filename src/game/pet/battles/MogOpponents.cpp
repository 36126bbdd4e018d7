/*
 * Builds candidate opponents, has MogJudge score them, and returns the look that gives the drawn
 * result with a total nearest the target. Pick runs the loop: BotLevel draws a level, RandomLook
 * dresses a pig for it, and candidates on the wrong side of the player's total are thrown away. If
 * none is left, Pick falls back on a look made without further draws. All draws share the caller's
 * generator, so adding, dropping or reordering one shifts those after it.
 */
#include "game/pet/battles/MogOpponents.h"

#include "engine/core/RandomGenerator.h"
#include "game/pet/battles/MogBattlesRemoteConfig.h"
#include "game/swag/skins/SkinConfig.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vostrelin {
namespace {

bool ContainsIgnoringCase(std::string_view text, std::string_view token) {
    const auto lower = [](unsigned char c) { return std::tolower(c); };
    // An empty token yields an empty range, which looks the same as no match, hence the separate
    // check.
    return !std::ranges::search(text, token, {}, lower, lower).empty() || token.empty();
}

/// Inclusive at both ends.
int Between(Engine::RandomGenerator& random, int min, int max) {
    return random.Range(min, max + 1);
}

/// Slots in the order they were first filled; a later item in a filled slot replaces the one there.
class SlotMap {
public:
    void Put(EquipSlot slot, const SwagBoxItemConfig* item) {
        for (auto& [filled, worn] : _items)
            if (filled == slot) {
                // The entry keeps its place, so refilling a slot doesn't change the order of
                // Items.
                worn = item;
                return;
            }
        _items.emplace_back(slot, item);
    }
    const auto& Items() const { return _items; }

private:
    std::vector<std::pair<EquipSlot, const SwagBoxItemConfig*>> _items;
};

int SkinLevelOf(const SkinLookup& findSkin, const std::optional<std::string>& skinId, int pigLevel) {
    const SkinConfig* skin = skinId && findSkin ? findSkin(*skinId) : nullptr;
    return skin ? skin->GetSkinLevel(pigLevel) : 0;
}

} // namespace

PigLook MogOpponents::Pick(Engine::RandomGenerator& random, const PigLook& playerLook, int playerLevel, int maxLevel,
                           const MogScore& player, bool playerWins, const MogBattlesRemoteConfig& config,
                           const SwagBoxesConfig& catalog, const SkinLookup& findSkin,
                           const std::optional<std::string>& fallbackSkinId, int& botLevel) {
    const int minLevel = std::max(0, std::min(config.UnlockTamagochiLevel, maxLevel));
    // With the default gaps, u = 0.5 gives 0.15 + 0.5 * 1.05 = 0.675, so a player at 6.00 who is
    // to win gets a target of 5.325, and one who is to lose 6.675.
    const double u = random.NextDouble();
    const auto gap = static_cast<float>(config.ScoreGapMin + u * (config.ScoreGapMax - config.ScoreGapMin));
    const float target = playerWins ? player.Total - gap : player.Total + gap;

    std::optional<PigLook> kept;
    float keptDistance = std::numeric_limits<float>::max();
    for (int i = 0, count = std::max(1, config.Candidates); i < count; ++i) {
        const int level = BotLevel(random, playerLevel, minLevel, maxLevel);
        PigLook look = RandomLook(random, level, catalog, findSkin, fallbackSkinId);
        const MogScore score = MogJudge::Evaluate(look, level, maxLevel, catalog, findSkin);
        const int verdict = MogJudge::Compare(player, score);
        // The verdict is from the player's side and must agree with playerWins; a tie fails both
        // ways.
        if (playerWins ? verdict <= 0 : verdict >= 0) continue;
        const float distance = std::abs(score.Total - target);
        if (distance < keptDistance) {
            keptDistance = distance;
            kept = std::move(look);
            // Set together with the look, since the look was judged at this level.
            botLevel = level;
        }
    }
    if (kept) return *kept;
    // No candidate scored above the player: the player's own look comes back, one level up where
    // maxLevel allows.
    if (!playerWins) {
        botLevel = std::max(minLevel, std::min(maxLevel, playerLevel + 1));
        return PigLook{playerLook.SkinId, playerLook.SkinLevel, playerLook.Swag};
    }
    // No candidate scored below the player: the fallback skin, no swag and the lowest level.
    botLevel = minLevel;
    return PigLook{fallbackSkinId, SkinLevelOf(findSkin, fallbackSkinId, minLevel), {}};
}

// At level 20 the spread is 6, giving 14 to 26; at level 5 it rounds to 2 and is raised to 3,
// giving 2 to 8. Draws past a limit land on that limit.
int MogOpponents::BotLevel(Engine::RandomGenerator& random, int playerLevel, int minLevel, int maxLevel) {
    const int spread = std::max(3, static_cast<int>(std::nearbyint(playerLevel * LevelSpread)));
    const int level = playerLevel + Between(random, -spread, spread);
    return std::max(minLevel, std::min(maxLevel, level));
}

PigLook MogOpponents::RandomLook(Engine::RandomGenerator& random, int pigLevel, const SwagBoxesConfig& catalog,
                                 const SkinLookup& findSkin, const std::optional<std::string>& fallbackSkinId) {
    PigLook look{fallbackSkinId, 0, {}};
    SwagItems pool;
    for (const SwagBoxItemConfig& item : catalog.Items()) {
        if (item.leagueExclusive || item.Character() != SkinCharacter::Pig || !item.Slot()) continue;
        // A look carries only the skin's id, so a skin that findSkin can't resolve is kept out.
        if (item.itemType == SwagItemType::Skin && !(item.skin && findSkin && findSkin(item.skin->skinId))) continue;
        pool.push_back(&item);
    }

    SlotMap chosen;
    std::vector<const SwagSetConfig*> sets;
    for (const SwagSetConfig& set : catalog.SigmaSets())
        if (!set.items.empty()) sets.push_back(&set);
    if (!sets.empty() && random.NextDouble() < ThemedChance) {
        const SwagSetConfig& set = *sets[random.Range(0, static_cast<int>(sets.size()))];
        SwagItems existing;
        for (const SwagBoxItemConfig* item : set.items)
            if (item) existing.push_back(item);
        const int k = Between(random, 2, static_cast<int>(set.items.size()));
        const SwagItems ordered = random.ByRandomKey(existing);
        // Null entries are gone from `ordered`, so k can exceed its size. Of two items for one
        // slot only the later stays.
        for (int i = 0; i < k && i < static_cast<int>(ordered.size()); ++i)
            chosen.Put(ordered[i]->Slot().value_or(EquipSlot::Neck), ordered[i]);
        if (const std::optional<std::string> theme = MogJudge::ThemeOf(set)) {
            const auto skinItem = std::ranges::find_if(pool, [&](const SwagBoxItemConfig* item) {
                return item->itemType == SwagItemType::Skin && ContainsIgnoringCase(item->id, *theme);
            });
            if (skinItem != pool.end() && random.NextDouble() < SetSkinChance) chosen.Put(EquipSlot::Skin, *skinItem);
        }
    } else {
        const int k = random.Range(0, 6);
        const std::vector<EquipSlot> slots =
            random.ByRandomKey(std::vector<EquipSlot>(EquipSlots::All.begin(), EquipSlots::All.end()));
        // From 0 to 5 slots get a turn; one with no candidates uses its turn up and stays empty.
        // Modifiers wait for their own draw below.
        for (int i = 0; i < k && i < static_cast<int>(slots.size()); ++i) {
            SwagItems candidates;
            for (const SwagBoxItemConfig* item : pool)
                if (item->Slot() == slots[i] && item->rarity != SwagRarity::Modifier) candidates.push_back(item);
            if (!candidates.empty())
                chosen.Put(slots[i], candidates[random.Range(0, static_cast<int>(candidates.size()))]);
        }
    }
    // Comes last, so the modifier takes the place of whatever is in its slot.
    if (random.NextDouble() < ModifierChance) {
        SwagItems modifiers;
        for (const SwagBoxItemConfig* item : pool)
            if (item->rarity == SwagRarity::Modifier) modifiers.push_back(item);
        if (!modifiers.empty()) {
            const SwagBoxItemConfig* modifier = modifiers[random.Range(0, static_cast<int>(modifiers.size()))];
            chosen.Put(modifier->Slot().value_or(EquipSlot::Cap), modifier);
        }
    }
    for (const auto& [slot, item] : chosen.Items()) {
        if (item->IsSkinItem())
            look.SkinId = item->skin->skinId;
        else
            look.Swag.push_back(item->id);
    }
    // Read only now, when SkinId is final, so the level belongs to the skin worn.
    look.SkinLevel = SkinLevelOf(findSkin, look.SkinId, pigLevel);
    return look;
}

} // namespace Vostrelin
