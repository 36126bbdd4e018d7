#pragma once

#include "engine/ui/UiRect.h"
#include "game/common/Game.h"

namespace Vostrelin {

class BannerAd;
class UiInteractionLock;

/// While the banner shows, shrinks a block of the interface and moves it clear of its neighbours. Once settled, a new
/// fit must hold for a while before it is used, so that animations do not make the block jitter.
class BannerFit : public Component {
public:
    /// For when the content has changed size.
    void Refit();

    void Describe(Fields& f) override;

private:
    struct BlockPose {
        Vector2 position;
        Vector3 scale;
    };
    using Poses = std::vector<BlockPose>;

    /// How an element stands while the blocks are measured.
    struct RestPose {
        Ref<UiRect> Rect;
        Vector2 AnchoredPosition{0};
        Vector2 SizeDelta{0};

        void SwapWithLive();
        void Describe(Fields& f);
    };

    /// The world heights between which one shrunk block may stand.
    struct Room {
        Engine::Rect block;
        float floor, ceiling, margin;
    };

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    bool IsBannerVisible() const;
    void Restore();
    void Fit(bool settling);
    bool Accept(const Poses& fitted, bool settling);
    void MeasureAndPlace();
    Room RoomOf(const Rect& block, const Node& node) const;
    float PushingShift(const std::vector<Room>& rooms) const;
    float CentringShift(const std::vector<Room>& rooms) const;
    /// Where the banner's top stands in the world, from the floor edge's canvas; none without that canvas.
    std::optional<float> BannerTop() const;
    Poses Read() const;
    void Write(const Poses& poses) const;

    float _bannerScale = 0.9f;
    std::vector<Ref<UiRect>> _alsoMove;
    std::vector<Ref<Node>> _above;
    std::vector<Ref<Node>> _below;
    Ref<UiRect> _floorEdge;
    bool _clearBelow = false; ///< pushed up from what is below, not down from what is above
    bool _centerInGap = false;
    float _gap = 12;
    std::vector<RestPose> _restPoses;
    bool _keepFitOnReshow = false;

    Injected<BannerAd> _banner{*this};
    Injected<UiInteractionLock> _uiLock{*this};
    std::vector<Ref<UiRect>> _blocks;
    Poses _design;
    Poses _applied; ///< empty while unfitted
    Poses _pending;
    bool _reshown = false;
    bool _refitRequested = false;
    bool _bannerWasVisible = false;
    float _pendingSince = 0;
    float _nextFit = 0;
    float _settleUntil = 0;
};

} // namespace Vostrelin
