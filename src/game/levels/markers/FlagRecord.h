#pragma once

#include "game/common/Game.h"

namespace Engine {
class Animator;
class ClipPlayer;
class ParticleSystem;
} // namespace Engine

namespace Vostrelin {

class CoinLaunchController;

/// The flag that comes up where a flight ended.
class FlagRecord final : public Component {
public:
    /// Where the distance label glides to.
    const Ref<Node>& TargetForDistance() const { return _targetForDistance; }
    /// The coins that the next appearance throws.
    void SetCoinReward(double amount) { _pendingCoinReward = amount; }

    void Appear();
    void Reset();
    /// After a pause, confetti and the new-record sign.
    Task<> PlayNewRecord();
    void ResetNewRecord();

    void Describe(Fields& f) override;

private:
    Ref<Animator> _animator;
    std::vector<Ref<ParticleSystem>> _particleSystem;
    Ref<Node> _targetForDistance;
    Ref<ClipPlayer> _newRecord;
    Ref<CoinLaunchController> _coinLaunchController;
    std::string _recordName = "Record";
    std::string _idleName = "Idle";

    double _pendingCoinReward = 0;
    int _resets = 0;
};

} // namespace Vostrelin
