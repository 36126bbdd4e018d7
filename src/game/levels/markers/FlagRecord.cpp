#include "game/levels/markers/FlagRecord.h"

#include "engine/animation/Animator.h"
#include "game/chests/CoinLaunchController.h"

namespace Vostrelin {
REGISTER_COMPONENT(FlagRecord);

void FlagRecord::Describe(Fields& f) {
    f("_animator", _animator);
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
}

} // namespace Vostrelin
