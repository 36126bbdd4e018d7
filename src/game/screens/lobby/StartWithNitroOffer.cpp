#include "game/screens/lobby/StartWithNitroOffer.h"

#include "game/common/ads/IAdService.h"
#include "game/device/time/TimeService.h"
#include "game/economy/rewards/RvButton.h"
#include "game/economy/rewards/rv/RvConfigHolder.h"
#include "game/flight/nitro/NitroService.h"
#include "game/levels/LevelController.h"
#include "game/tutorial/TutorialIds.h"
#include "game/tutorial/TutorialService.h"

namespace Vostrelin {

REGISTER_COMPONENT(StartWithNitroOffer);

void StartWithNitroOffer::Describe(Fields& f) {
    f("_startWithNitroButton", _startWithNitroButton);
}

void StartWithNitroOffer::Setup() {
    const int charges = _rvConfig->StartWithNitro().ChargesGranted;
    const auto onFinished = [this, charges](bool rewarded) {
        if (!rewarded) return;
        _nitro->AddCharges(charges);
        Claimed.Raise();
    };
    _startWithNitroButton->Setup(RVPlacement::StartWithNitro, onFinished, RvRestoreInfo::Nitro(charges));
    _nitro->OnChargesChanged.Subscribe(this, [this] { Refresh(); });
    _time->OnSecondPassedOnce.Subscribe(this, &StartWithNitroOffer::Refresh);
    Refresh();
}

void StartWithNitroOffer::Teardown() {
    _nitro->OnChargesChanged.Unsubscribe(this);
    _time->OnSecondPassedOnce.Unsubscribe(this);
}

bool StartWithNitroOffer::ShouldShow() const {
    const StartWithNitroRvConfig& config = _rvConfig->StartWithNitro();
    Container& services = *Services();
    return config.Enabled && config.ShowsAtCharges(_nitro->Charges()) &&
           services.Resolve<TutorialService>().IsCompleted(TutorialIds::NitroClaim) &&
           services.Resolve<LevelController>().ProgressLevelIndex() >= config.FromLevel &&
           services.Resolve<IAdService>().CanShowRv();
}

void StartWithNitroOffer::Refresh() {
    _startWithNitroButton->SetVisible(ShouldShow());
}

} // namespace Vostrelin
