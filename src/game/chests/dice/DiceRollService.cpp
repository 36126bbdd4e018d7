/*
 * Chooses which face a roll shows: the configured forced faces come first, looked up by the saved
 * roll count, and a weighted random pick follows once they run out. NextFace advances that count
 * and saves the game on each call, so asking for a face uses up a roll.
 */
#include "game/chests/dice/DiceRollService.h"

#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "game/saving/RazUvorOziz.h"
#include "game/saving/SaveController.h"

namespace Vostrelin {

namespace {

// Keeps at most six weights and raises negative ones to 0: 0.5, -1, 0.5 sums to 1, and the second
// face cannot be drawn.
struct FaceWeights {
    explicit FaceWeights(std::span<const float> weights) {
        for (float weight : weights.first(std::min<size_t>(weights.size(), DiceFaces)))
            sum += ofFace.emplace_back(std::max(weight, 0.0f));
    }

    std::vector<float> ofFace;
    float sum = 0;
};

} // namespace

void DiceRemoteConfig::Describe(Fields& f) {
    f("ForcedRolls", ForcedRolls);
    f("Weights", Weights);
}

int DiceRollService::NextFace() {
    const DiceRemoteConfig& config = _config.GetRemoteConfig();
    // The count before this roll is the index, so the first roll reads ForcedRolls[0].
    const int roll = _save.GameData().diceRollCount++;
    const bool forced = static_cast<size_t>(roll) < config.ForcedRolls.size();
    const int face = forced ? Clamp(config.ForcedRolls[roll], 1, DiceFaces) : PickWeightedFace(config.Weights);
    Log::Info("[DiceRoll] roll #{} -> face {} ({}), weights=[{}]", roll, face, forced ? "forced" : "weighted",
              FormatWeights(config.Weights));
    _save.SaveGame();
    return face;
}

int DiceRollService::PickWeightedFace(std::span<const float> weights) {
    const FaceWeights faces(weights);
    if (faces.sum <= 0) return Random::Range(1, DiceFaces + 1);
    // With the default weights, which sum to 1, a random value of 0.5 passes face 1 at 0.4 and
    // stops at face 2, where the total reaches 0.65.
    const float target = faces.sum * Random::Value();
    float total = 0;
    for (int face = 1; float weight : faces.ofFace) {
        total += weight;
        if (target <= total) return face;
        ++face;
    }
    return DiceFaces;
}

std::string DiceRollService::FormatWeights(std::span<const float> weights) {
    if (weights.empty()) return "none (uniform 1/6)";
    const FaceWeights faces(weights);
    std::string text;
    for (int face = 1; float weight : faces.ofFace) {
        const float percent = faces.sum > 0 ? weight / faces.sum * 100 : 100.0f / faces.ofFace.size();
        text += Format(face == 1 ? "{0}:{1:0.#}%" : ", {0}:{1:0.#}%", face, percent);
        ++face;
    }
    return text;
}

} // namespace Vostrelin
