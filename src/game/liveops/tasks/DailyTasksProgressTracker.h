/*
 * Declares the listener between game events and the daily tasks. It holds no progress of its own:
 * the private handlers translate events, and Report filters them and hands them on.
 */
#pragma once

#include "engine/core/MessageBus.h"
#include "game/common/Game.h"
#include "game/common/IService.h"

namespace Vostrelin {

class AdService;
class BuffService;
class CurrencyService;
class DailyTasksService;
class GameEvents;
class LevelController;
class MultiplayerMode;
class NitroService;
class PropsService;
class SwagBoxService;
class UpgradeController;
struct CurrencyTransaction;
struct SwagBoxItemConfig;
struct UpgradeTrackConfig;
enum class DailyTaskType;

/// Turns what happens in the game into daily-task progress: cities, flights, upgrades, spending, ads, chests, nitro
/// and new swag. Nothing counts during an online race or on a revisited city.
class DailyTasksProgressTracker final : public IService, public IDisposable {
public:
    DailyTasksProgressTracker(DailyTasksService& tasks, GameEvents& gameEvents, CurrencyService& currency,
                              NitroService& nitro, BuffService& buffs, LevelController& level, SwagBoxService& swag,
                              PropsService& props, UpgradeController& upgrades, MultiplayerMode& multiplayer,
                              AdService& ads, MessageBus& bus);
    // Call it while the services referenced below still exist, since it unsubscribes from them.
    void Dispose() override;

    // Works on two plain flags, so the rule can be checked without any service.
    static bool CountsProgress(bool race, bool visitingPassedCity) { return !race && !visitingPassedCity; }
    // The default suits events counted one at a time; distance and spending pass their own amount.
    void Report(DailyTaskType type, double amount = 1);

private:
    void OnFlightEnded();
    void OnUpgradeApplied(const UpgradeTrackConfig& track);
    void OnCurrencyTransaction(const CurrencyTransaction& transaction);

    // These references are not owned, and their targets must outlive the tracker.
    DailyTasksService& _tasks;
    GameEvents& _gameEvents;
    CurrencyService& _currency;
    NitroService& _nitro;
    BuffService& _buffs;
    LevelController& _level;
    SwagBoxService& _swag;
    PropsService& _props;
    UpgradeController& _upgrades;
    MultiplayerMode& _multiplayer;
    AdService& _ads;
    MessageBus& _bus;
};

} // namespace Vostrelin
