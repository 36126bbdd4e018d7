#pragma once

#include "game/common/Game.h"
#include "game/common/IService.h"

namespace Vostrelin {

class AnalyticsService;
class SkinsDatabase;
class SkinsService;
class TamagochiController;

/// Gives the skins that the pet's levels unlock: each as its level is reached, the one of that very level put on when
/// it is the worn character's, and those of a saved pet at start-up.
class TamagochiSkinUnlockGate final : public IService {
public:
    TamagochiSkinUnlockGate(TamagochiController& pet, SkinsService& skins, SkinsDatabase& database,
                            AnalyticsService& analytics);

    Task<> PostInitialize(CancellationToken ct) override;

private:
    void OnLevelUp(int level);
    /// Every skin of a level the pet has reached, without putting any on: at launch and when the level is set.
    void UnlockReached();

    TamagochiController& _pet;
    SkinsService& _skins;
    SkinsDatabase& _database;
    AnalyticsService& _analytics;
};

} // namespace Vostrelin
