/*
 * Keeps the food score as a currency balance and derives the ladder level from it. Collecting
 * credits the balance, counts the piece, raises any level-ups and then reports the pickup. The
 * level index is cached and filled on first need, and spending does not lower it. Balance changes
 * come back through the currency event, which passes the new score on to listeners.
 */
#include "game/levels/food/FoodController.h"

#include "engine/core/Enum.h"
#include "game/economy/CurrencyService.h"
#include "game/levels/food/HouseFoodIndicator.h"

namespace Vostrelin {

void FoodLevel::Describe(Fields& f) {
    f("requiredPoints", requiredPoints);
}

void FoodConfig::Describe(Fields& f) {
    f("_levels", _levels);
    f("_houseFoodIndicators", _houseFoodIndicators);
}

// Finds the last step whose requirement is met, relying on ascending order: with steps 0, 10 and
// 30, a total of 29 gives 1 and 30 gives 2. An empty ladder, or a total below the first step,
// gives 0.
int FoodConfig::GetLevelIndex(uint64_t totalPoints) const {
    int index = 0;
    for (int i = 0; i < LevelCount(); ++i) {
        if (_levels[i].requiredPoints > totalPoints) return index;
        index = i;
    }
    return index;
}

std::optional<uint64_t> FoodConfig::GetPointsForNextLevel(int currentLevelIndex) const {
    const FoodLevel* next = GetLevel(currentLevelIndex + 1);
    return next ? std::optional(next->requiredPoints) : std::nullopt;
}

const FoodLevel* FoodConfig::GetLevel(int index) const {
    return index >= 0 && index < LevelCount() ? &_levels[index] : nullptr;
}

const Template* FoodConfig::GetIndicatorByType(FoodType foodType) const {
    for (const Template& indicator : _houseFoodIndicators) {
        // The kind is read from the template's prototype, so nothing has to be spawned; templates
        // without the component are skipped.
        const auto* shown = indicator.Prototype().Get<HouseFoodIndicator>();
        if (shown && shown->FoodType() == foodType) return &indicator;
    }
    Log::Warning("[FoodConfig] No food template was found for {}", EnumName(foodType));
    return nullptr;
}

FoodController::FoodController(CurrencyService& currency, FoodConfig& config) : _currency(currency), _config(config) {
    _currency.OnCurrencyChanged.Subscribe(this, &FoodController::HandleCurrencyChanged);
}

uint64_t FoodController::TotalScore() const {
    // A negative balance is raised to 0 first, because converting a negative double to an unsigned
    // type is undefined. Fractions are dropped.
    return static_cast<uint64_t>(std::max(0.0, _currency.GetBalance(Currency::Food)));
}

uint64_t FoodController::CollectFood(FoodType type, FoodSize size) {
    // A Medium Sandwich is worth 3 * 3 = 9 points.
    return Collect(type, CalculatePoints(type, size));
}

uint64_t FoodController::CollectFoodFromChest(FoodType type) {
    return Collect(type, static_cast<uint64_t>(type));
}

uint64_t FoodController::Collect(FoodType type, uint64_t points) {
    // The credit comes first because CheckLevelUps reads the balance. The count is raised before
    // the events, so their listeners already see the new piece.
    _currency.Add(Currency::Food, static_cast<double>(points), false, CurrencySource::FoodCollected);
    ++_collectedCounts[type];
    CheckLevelUps();
    OnFoodCollected.Raise(type, points);
    return points;
}

void FoodController::AddPoints(uint64_t points) {
    _currency.Add(Currency::Food, static_cast<double>(points), false, CurrencySource::FoodCollected);
    CheckLevelUps();
}

bool FoodController::TrySpendFood(uint64_t amount) {
    return _currency.TrySpend(Currency::Food, static_cast<double>(amount), CurrencySource::FoodSpend);
}

uint64_t FoodController::GetCollectedCount(FoodType type) const {
    const auto found = _collectedCounts.find(type);
    return found == _collectedCounts.end() ? 0 : found->second;
}

void FoodController::ResetScore() {
    if (const uint64_t total = TotalScore(); total > 0)
        _currency.TrySpend(Currency::Food, static_cast<double>(total), CurrencySource::FoodReset);
    // Set after the spending, whose currency event may fill an unset index from the old balance.
    _currentLevelIndex = 0;
    _collectedCounts.clear();
}

int FoodController::LevelIndex() {
    if (!_currentLevelIndex) _currentLevelIndex = _config.GetLevelIndex(TotalScore());
    return *_currentLevelIndex;
}

float FoodController::LevelProgress() {
    const int level = LevelIndex();
    if (_config.LevelCount() == 0 || level >= _config.LevelCount() - 1) return 1;
    const FoodLevel* reached = _config.GetLevel(level);
    const uint64_t current = reached ? reached->requiredPoints : 0;
    const std::optional<uint64_t> next = PointsForNextLevel();
    if (!next || current >= *next) return 1;
    // Spending can leave the total below the step already reached; without this clamp the unsigned
    // subtraction would wrap. With steps 10 and 30, a total of 15 gives 5 / 20 = 0.25, and a total
    // of 4 gives 0.
    const uint64_t total = std::max(TotalScore(), current);
    return std::min(1.0f, static_cast<float>(total - current) / static_cast<float>(*next - current));
}

void FoodController::CheckLevelUps() {
    const int target = _config.GetLevelIndex(TotalScore());
    // Climbs one step at a time so that each level gets its own event: from 0 to 2 raises 1, then
    // 2. LevelIndex() has filled the optional before it is dereferenced.
    while (LevelIndex() < target) {
        _currentLevelIndex = *_currentLevelIndex + 1;
        OnLevelUp.Raise(*_currentLevelIndex);
    }
}

void FoodController::HandleCurrencyChanged(Currency currency, double oldBalance, double newBalance) {
    if (currency != Currency::Food) return;
    // Fixes the starting level from the balance before the change. Taken from the new balance, it
    // would already include the gain, and CheckLevelUps would find nothing to raise.
    if (!_currentLevelIndex)
        _currentLevelIndex = _config.GetLevelIndex(static_cast<uint64_t>(std::max(0.0, oldBalance)));
    OnScoreChanged.Raise(static_cast<uint64_t>(std::max(0.0, newBalance)));
}

} // namespace Vostrelin
