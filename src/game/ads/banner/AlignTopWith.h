#pragma once

#include "engine/ui/UiRect.h"
#include "game/common/Game.h"

namespace Vostrelin {

class BannerAd;
class UiInteractionLock;

/// While the banner shows, keeps the top of what this element draws level with another's.
class AlignTopWith : public Component {
public:
    void Describe(Fields& f) override;

private:
    struct Proposal {
        float y;
        float since;
    };

    void OnCreate() override;
    void OnEnable() override { Settle(); }
    void OnChildrenChanged() override { Settle(); }
    void OnDisable() override { ReturnToBase(); }
    void LateUpdate() override;
    int ExecutionOrder() const override { return 1; }
    void Settle();
    void ReturnToBase();
    std::optional<float> DistanceToGo() const;
    /// True once nearly the same place has been asked for long enough.
    bool Confirm(float y);

    Ref<UiRect> _reference;
    float _offset = 0; ///< how much lower this top stands

    Injected<BannerAd> _banner{*this};
    Injected<UiInteractionLock> _uiLock{*this};
    Vector2 _basePosition{0}; ///< where it was made, to go back to when the banner hides
    bool _aligned = false;
    std::optional<Proposal> _pending;
    float _settleUntil = 0;
};

} // namespace Vostrelin
