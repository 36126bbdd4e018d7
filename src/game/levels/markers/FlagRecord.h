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
    /// The coins that the next appearance throws.
    void SetCoinReward(double amount) { _pendingCoinReward = amount; }

    void Appear();
    /// Lowers the flag and puts the new-record sign away.
    void Reset();
    void ResetNewRecord();
    /// Two seconds on, the flag's bursts go off and its new-record sign comes up.
    Task<> PlayNewRecord();
    /// Where the distance label glides to as a flight ends.
    Node* TargetForDistance() const { return _targetForDistance.Get(); }

    void Describe(Fields& f) override;

private:
    /// The sign waits out of sight for the first new record.
    void Start() override { ResetNewRecord(); }

    Ref<Animator> _animator;
    std::vector<Ref<ParticleSystem>> _particleSystem;
    Ref<Node> _targetForDistance;
    Ref<ClipPlayer> _newRecord;
    Ref<CoinLaunchController> _coinLaunchController;
    std::string _recordName = "Record";
    std::string _idleName = "Idle";

    double _pendingCoinReward = 0;
};

} // namespace Vostrelin
