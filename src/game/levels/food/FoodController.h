#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

class CurrencyService;
enum class Currency;
class HouseFoodIndicator;

/// A value is also the points that one piece is worth.
enum class FoodType {
    None = 0,
    Broccoli = 2,
    Cucumber = 4,
    CornCheese = 10,
    Sandwich = 3,
    CheeseBurger = 1,
    Pepperoni = 11,
    Lobster = 5,
};

/// A value multiplies the points of a pickup.
enum class FoodSize { Empty, One, Small, Medium, Big };

/// A step of the food ladder, reached at a total food balance.
struct FoodLevel {
    uint64_t requiredPoints = 0;

    void Describe(Fields& f);
};

/// The food ladder and the floating indicator of each food kind.
struct FoodConfig {
    std::vector<FoodLevel> _levels; ///< ascending
    std::vector<Template> _houseFoodIndicators;

    int LevelCount() const { return static_cast<int>(_levels.size()); }
    int GetLevelIndex(uint64_t totalPoints) const;
    std::optional<uint64_t> GetPointsForNextLevel(int currentLevelIndex) const;
    const FoodLevel* GetLevel(int index) const;
    bool IsMaxLevel(int levelIndex) const { return levelIndex >= LevelCount() - 1; }
    /// The first template showing that kind; a warning and none when no template does.
    const Template* GetIndicatorByType(FoodType foodType) const;

    void Describe(Fields& f);
};

/// The pet's food: the `Food` balance, collected in flight and from chests and spent by the pet.
class FoodController {
public:
    FoodController(CurrencyService& currency, FoodConfig& config);

    uint64_t TotalScore() const;
    uint64_t CollectFood(FoodType type, FoodSize size);
    static uint64_t CalculatePoints(FoodType type, FoodSize size) {
        return static_cast<uint64_t>(type) * static_cast<uint64_t>(size);
    }
    uint64_t CollectFoodFromChest(FoodType type);
    /// Credits points without counting a piece.
    void AddPoints(uint64_t points);
    bool TrySpendFood(uint64_t amount);
    uint64_t GetCollectedCount(FoodType type) const;
    void ResetScore();

    int LevelIndex();
    void SetLevelIndex(int index) { _currentLevelIndex = index; }
    const FoodConfig& Config() const { return _config; }
    std::optional<uint64_t> PointsForNextLevel() { return _config.GetPointsForNextLevel(LevelIndex()); }
    float LevelProgress();

    Event<uint64_t> OnScoreChanged;
    Event<FoodType, uint64_t> OnFoodCollected;
    Event<int> OnLevelUp;

private:
    uint64_t Collect(FoodType type, uint64_t points);
    void CheckLevelUps();
    void HandleCurrencyChanged(Currency currency, double oldBalance, double newBalance);

    CurrencyService& _currency;
    FoodConfig& _config;
    std::optional<int> _currentLevelIndex;
    std::map<FoodType, uint64_t> _collectedCounts;
};

} // namespace Vostrelin
