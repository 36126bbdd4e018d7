#include "game/levels/markers/FlagRecord.h"

#include "engine/animation/Animator.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/render/effects/ParticleSystem.h"
#include "game/chests/CoinLaunchController.h"

namespace Vostrelin {
namespace {

REGISTER_COMPONENT(FlagRecord);

constexpr double NewRecordDelaySeconds = 2;

} // namespace

void FlagRecord::Describe(Fields& f) {
    f("_animator", _animator);
    f("_particleSystem", _particleSystem);
    f("_targetForDistance", _targetForDistance);
    f("_newRecord", _newRecord);
    f.Optional("_coinLaunchController", _coinLaunchController);
    f("_recordName", _recordName);
    f("_idleName", _idleName);
}

void FlagRecord::Appear() {
    if (_coinLaunchController) _coinLaunchController->LaunchForget(_pendingCoinReward);
    _animator->Play(_recordName);
}

void FlagRecord::Reset() {
    _animator->Play(_idleName);
    ResetNewRecord();
}

void FlagRecord::ResetNewRecord() {
    ++_resets;
    _newRecord->SetEnabled(false);
    _newRecord->GetNode().SetLocalScale(Vector3(0));
}

Task<> FlagRecord::PlayNewRecord() {
    const int resets = _resets;
    co_await Delay(NewRecordDelaySeconds);
    // A quick player is on the slingshot again by now, and the sign would hang over the next flight.
    if (resets != _resets) co_return;
    for (const Ref<ParticleSystem>& particles : _particleSystem)
        particles->Play();
    _newRecord->GetNode().SetLocalScale(Vector3(1));
    _newRecord->SetEnabled(true);
    _newRecord->Play();
}

} // namespace Vostrelin
