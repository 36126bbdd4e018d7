#pragma once

#include "game/common/Game.h"

namespace Engine {
class SpriteRenderer;
class Text;
} // namespace Engine

namespace Vostrelin {

class GlideMonitor;
class XZFollowerWithScale;

/// The label that follows the pig: metres during the flight, then the coins that they came to.
class TextRecord final : public Component {
public:
    /// The node of the text.
    Node& Anchor() const;
    Node& BumpTransform() const;

    void Appear();
    void Hide();
    void FadeOut(float duration);
    void SetFollower(Ref<Node> target, bool smooth);
    void FreezeFollow();

    /// Shows the metres flown, `positionZ` times the city's distance multiplier; ignored while the distance is locked.
    void UpdateDistance(float positionZ);
    void SetDistanceText(float metres);
    /// Locks the label on an amount of coins, which pops up.
    void LockCoinReward(uint64_t value);
    /// Counts a locked amount down to nothing.
    void CountDownAndClear();

    void StartGlide();
    void UpdateGlide(float glide01);
    void StopGlide();

    /// The sprites of the label's wings, inactive ones too, looked up once.
    const std::vector<Ref<SpriteRenderer>>& WingSprites();

    void Describe(Fields& f) override;

private:
    void OnCreate() override;
    void Unlock();
    void ShowCoins(uint64_t value);
    void AnimateCoinReveal();

    Ref<Text> _textDistance;
    Ref<XZFollowerWithScale> _follower;
    Ref<GlideMonitor> _glideMonitor;
    Ref<Node> _bumpTarget;
    std::string _coinFormat = "{0}  <sprite=0>";
    float _coinRevealDuration = 0.5f;
    float _coinCountdownDuration = 0.5f;

    bool _distanceLocked = false;
    bool _coinMode = false;
    uint64_t _coinValue = 0;
    Vector3 _textBaseScale{1};
    std::optional<std::vector<Ref<SpriteRenderer>>> _wingSprites;
};

} // namespace Vostrelin
