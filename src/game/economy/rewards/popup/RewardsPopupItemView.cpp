#include "game/economy/rewards/popup/RewardsPopupItemView.h"

#include "engine/animation/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/scene/AnimatorExtensions.h"

namespace Vostrelin {

REGISTER_COMPONENT(RewardsPopupItemView);

void RewardsPopupItemView::Describe(Fields& f) {
    f("_icon", _icon);
    f("_amount", _amount);
    f("_animator", _animator);
}

void RewardsPopupItemView::OnCreate() {
    _animator->ClipEventRaised.Subscribe(this, [this] { ParticlesRequested.Raise(); });
}

void RewardsPopupItemView::Setup(const Sprite& icon, std::string amount, float iconScale) {
    _icon->SetSprite(icon);
    _icon->GetNode().SetLocalScale(Vector3(iconScale));
    SetAmount(std::move(amount));
}

void RewardsPopupItemView::SetAmount(std::string amount) {
    _amount->SetText(std::move(amount));
}

Task<> RewardsPopupItemView::PlayShowAsync() {
    Audio::Play("Pop");
    return AnimatorExtensions::SetTriggerByStateNameAsync(_animator, "Show", DestroyToken());
}

Task<> RewardsPopupItemView::PlayAcquireAsync() {
    return AnimatorExtensions::SetTriggerByStateNameAsync(_animator, "Acquire", DestroyToken());
}

} // namespace Vostrelin
