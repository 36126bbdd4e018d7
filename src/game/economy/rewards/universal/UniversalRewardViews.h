#pragma once

#include "engine/ui/Sprite.h"
#include "game/common/Currency.h"
#include "game/ui/layout/UiComponentBase.h"

namespace Engine {
class Animator;
class Image;
class Text;
} // namespace Engine

namespace Vostrelin {

/// One reward of the universal rewards popup: an amount under an icon, which pops in and hops when it is claimed.
class UniversalRewardViewBase : public UiComponentBase {
public:
    double Amount() const { return _amount; }

    virtual std::string Key() const = 0;
    virtual void SetAmount(double amount);
    virtual void SetIcon(const Sprite& sprite);
    virtual void SetIconScale(float scale);
    virtual Task<> PlayAcquireAnimationAsync();
    virtual void MultiplyRewards() {}
    virtual void HideMultiplier() {}
    virtual void PlayCurrencyParticles() {}

    /// `Amount` is the new one at once; the label counts up to it over `duration`.
    Task<> SetAmount(double amount, double previousAmount, float duration);
    Task<> PlayShowAnimationAsync();

    void Describe(Fields& f) override;

protected:
    void OnCreate() override;

private:
    Task<> PlayTriggerAsync(const std::string& trigger);

    Ref<Text> _rewardNameLoc;
    Ref<Text> _rewardAmount;
    Ref<Image> _icon;
    Ref<Animator> _animator;
    std::string _showTrigger = "Show";
    std::string _acquireTrigger = "Acquire";
    double _amount = 0;
};

/// The prepared view of one currency. Its acquire clip says when the currency should fly.
class UniversalCurrencyView final : public UniversalRewardViewBase {
public:
    Currency GetCurrency() const { return _currencyType; }
    std::string Key() const override;
    void PlayCurrencyParticles() override;

    void Describe(Fields& f) override;

    Event<UniversalCurrencyView&> ShowParticlesEvent;

private:
    Currency _currencyType = Currency::Coins;
};

} // namespace Vostrelin
