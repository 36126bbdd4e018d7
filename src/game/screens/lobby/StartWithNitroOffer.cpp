/*
 * Offers nitro charges for a video in the lobby and pays them out. Setup ties the button to the
 * video, and the charge and second events to one refresh, which works out the visibility afresh;
 * teardown removes those two events. The refresh also fits the banner and the start zone's padding
 * to the result. After a rewarded video the charges are added first and Claimed is raised last, so
 * its listeners find them in place.
 */
#include "game/screens/lobby/StartWithNitroOffer.h"

#include "engine/ui/layout/LinearLayoutGroup.h"
#include "game/ads/banner/BannerFit.h"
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
    f.Optional("_startWithNitroRoot", _startWithNitroRoot);
    f.Optional("_startWithNitroButton", _startWithNitroButton);
    f.Optional("_startZoneTopWithoutNitro", _startZoneTopWithoutNitro);
}

int StartWithNitroOffer::ChargesGranted() const {
    return _rvConfig->StartWithNitro().ChargesGranted;
}

void StartWithNitroOffer::SetupStartWithNitro() {
    if (!_startWithNitroButton && !_startWithNitroRoot) return;
    if (_startWithNitroButton)
        _startWithNitroButton->Setup(
            RVPlacement::StartWithNitro, [this](bool rewarded) { OnStartWithNitroFinished(rewarded); },
            RvRestoreInfo::Nitro(ChargesGranted()));
    _nitro->OnChargesChanged.Subscribe(this, [this] { RefreshStartWithNitro(); });
    // Whether a video can be shown may change with no change of charges, so the visibility is
    // checked every second too.
    _time->OnSecondPassedOnce.Subscribe(this, &StartWithNitroOffer::RefreshStartWithNitro);
    RefreshStartWithNitro();
}

void StartWithNitroOffer::TeardownStartWithNitro() {
    _nitro->OnChargesChanged.Unsubscribe(this);
    _time->OnSecondPassedOnce.Unsubscribe(this);
}

bool StartWithNitroOffer::ShouldShowStartWithNitro() const {
    const StartWithNitroRvConfig& config = _rvConfig->StartWithNitro();
    Container& services = *Services();
    return config.Enabled && config.ShowsAtCharges(_nitro->Charges()) &&
           services.Resolve<TutorialService>().IsCompleted(TutorialIds::NitroClaim) &&
           services.Resolve<LevelController>().ProgressLevelIndex() >= config.FromLevel &&
           services.Resolve<IAdService>().CanShowRv();
}

void StartWithNitroOffer::RefreshStartWithNitro() {
    if (!_startWithNitroRoot) return;
    const bool visible = ShouldShowStartWithNitro();
    _startWithNitroRoot->SetActive(visible);
    // An empty _shown differs from both true and false, so the first refresh refits the banner;
    // later ones do so only when the visibility flips, not every second.
    if (std::exchange(_shown, visible) != visible)
        if (BannerFit* fit = _startWithNitroRoot->GetInParent<BannerFit>()) fit->Refit();
    if (_startZoneTopWithoutNitro == 0) return;
    const Ref<Node> zone = _startWithNitroRoot->Parent();
    VerticalLayoutGroup* group = zone ? zone->Get<VerticalLayoutGroup>() : nullptr;
    if (!group) return;
    Insets padding = group->Padding();
    // Must be read before the padding is first overwritten. With 40 in the layout and 10 in
    // _startZoneTopWithoutNitro, hiding sets 10 and showing brings back 40.
    if (!_startZoneTop) _startZoneTop = padding.top;
    padding.top = visible ? *_startZoneTop : static_cast<float>(_startZoneTopWithoutNitro);
    group->SetPadding(padding);
}

void StartWithNitroOffer::OnStartWithNitroFinished(bool rewarded) {
    if (!rewarded) return;
    _nitro->AddCharges(ChargesGranted());
    RefreshStartWithNitro();
    Claimed.Raise();
}

} // namespace Vostrelin
