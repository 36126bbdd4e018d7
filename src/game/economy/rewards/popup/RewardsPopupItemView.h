#pragma once

#include "game/common/Game.h"

namespace Engine {
class Animator;
class Image;
class Sprite;
class Text;
} // namespace Engine

namespace Vostrelin {

/// One reward in a popup (`ui/rewards/cell`): it pops in, and hops when it is claimed.
class RewardsPopupItemView final : public Component {
public:
    void Setup(const Sprite& icon, std::string amount, float iconScale = 1);
    void SetAmount(std::string amount);
    /// At that font size, without shrinking to fit.
    void SetAmount(std::string amount, float fontSize);
    void KeepAmountOnOneLine();
    /// Shrinks to fit, from `maxFontSize` down.
    void FitAmount(std::string amount, float maxFontSize);
    /// Shrinks to fit from the present size; gives the size chosen.
    float FitAmountSize(std::string amount);
    Task<> PlayShowAsync();
    Task<> PlayAcquireAsync();

    void Describe(Fields& f) override;

    /// Raised by the acquire clip, at the moment when the currency should fly.
    Event<> ParticlesRequested;

private:
    void OnCreate() override;

    Ref<Image> _icon;
    Ref<Text> _amount;
    Ref<Animator> _animator;
};

} // namespace Vostrelin
