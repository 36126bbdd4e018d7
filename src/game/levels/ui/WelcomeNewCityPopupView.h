#pragma once

#include "game/ui/popups/PopupView.h"

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace Vostrelin {

/// The city's name and picture, and its start grant. The close button is the claim button, and never closes.
class WelcomeNewCityPopupView final : public PopupView {
public:
    void SetTitle(std::string title);
    void SetPicture(const std::string& sprite);
    /// No coins hide the reward.
    void Setup(double coins);
    void CountDownRewardText(double from, float duration);
    Vector3 RewardSpawnPoint() const;

    void Describe(Fields& f) override;

private:
    void OnCreate() override;
    void ShowAmount(double coins);

    Ref<Text> _titleText;
    Ref<Image> _picture;
    Ref<Node> _rewardContainer;
    Ref<Text> _amountText;
};

} // namespace Vostrelin
