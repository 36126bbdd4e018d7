/*
 * Raises and lowers the record flag by playing animator states by name, and runs the new-record
 * show beside it. Appear launches the amount last given to SetCoinReward, so that has to be set
 * first. Start and Reset both put the sign away through ResetNewRecord, and PlayNewRecord brings
 * it out.
 */
#include "game/levels/markers/FlagRecord.h"

#include "engine/animation/Animator.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/render/effects/ParticleSystem.h"
#include "game/chests/CoinLaunchController.h"

namespace Vostrelin {
REGISTER_COMPONENT(FlagRecord);

void FlagRecord::Describe(Fields& f) {
    // The one component reference not marked optional, and so the one used without a null test.
    f("_animator", _animator);
    f.Optional("_particleSystem", _particleSystem);
    f.Optional("_targetForDistance", _targetForDistance);
    f.Optional("_newRecord", _newRecord);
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
    if (!_newRecord) return;
    _newRecord->SetEnabled(false);
    // Nothing here scales the sign up again; that is left to what the clip player plays.
    _newRecord->GetNode().SetLocalScale(Vector3(0));
}

Task<> FlagRecord::PlayNewRecord() {
    co_await Delay(2);
    for (const Ref<ParticleSystem>& burst : _particleSystem)
        if (burst) burst->Play();
    if (!_newRecord) co_return;
    _newRecord->SetEnabled(true);
    _newRecord->Play();
}

} // namespace Vostrelin
