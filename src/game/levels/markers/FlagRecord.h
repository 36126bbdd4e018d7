#pragma once

#include "game/common/Game.h"

namespace Engine {
class Animator;
} // namespace Engine

namespace Vostrelin {

class CoinLaunchController;

/// The flag that comes up where a flight ended.
class FlagRecord final : public Component {
public:
    /// The coins that the next appearance throws.
    void SetCoinReward(double amount) { _pendingCoinReward = amount; }

    void Appear();
    void Reset();

    void Describe(Fields& f) override;

private:
    Ref<Animator> _animator;
    Ref<CoinLaunchController> _coinLaunchController;
    std::string _recordName = "Record";
    std::string _idleName = "Idle";

    double _pendingCoinReward = 0;
};

} // namespace Vostrelin
