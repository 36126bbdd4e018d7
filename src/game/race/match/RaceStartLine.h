#pragma once

#include "engine/animation/cameras/CameraRig.h"
#include "game/hazards/RaceStartGrid.h"

namespace Vostrelin {

class CameraController;
class LaunchCameraPoint;
class LevelController;
class SlingshotController;

/// A race city has one slingshot, yet every racer starts from one of its own. The start line seats the racers in
/// an order that every device computes alike from the round's seed, moves the real slingshot to the local racer's
/// seat, stands frozen copies of it at the others, and frames the whole row with a preview camera until the
/// countdown flies it in to the local slingshot.
class RaceStartLine {
public:
    static constexpr int PreviewPriority = 20;
    static constexpr float QuickFlySeconds = 0.4f;
    /// The box of a slot, about the slingshot, on maps without a slingshot frame.
    static constexpr Vector3 BareSlotCenter{0, 0, 5};
    static constexpr Vector3 BareSlotSize{9, 11, 2};

    RaceStartLine(LevelController& level, CameraController& camera);
    RaceStartLine(const RaceStartLine&) = delete;
    RaceStartLine& operator=(const RaceStartLine&) = delete;
    ~RaceStartLine() { End(); }

    /// Ends an earlier layout first. Empty ids get no seat.
    void Begin(const std::vector<std::string>& players, const std::string& localId, int seed);
    /// Puts back the slingshot, its frame, the launch camera and the camera rig's blends exactly as they were.
    void End();

    /// From the local seat; false, and zero, for a racer without a seat.
    bool TryGetOffset(const std::string& id, Vector3& offset) const;
    Vector3 OffsetOf(const std::string& id) const;
    /// The first call of either wins.
    void FlyToLocal(float secondsToGo);
    void EndPreview() { Fly(QuickFlySeconds); }

    bool HasPreview() const { return static_cast<bool>(_preview); }
    bool IsFlying() const { return _flying; }
    float FlySeconds() const { return _flySeconds; }
    const RaceStartGrid::Settings& Settings() const { return _settings; }

    /// The seating order, alike on every device for the same list and seed.
    static void Shuffle(std::vector<std::string>& seats, int seed);
    /// A 32-bit hash finaliser that mixes every input bit into every output bit.
    static uint32_t Scramble(uint32_t h);

private:
    void LayOut(const std::vector<std::string>& seats, int localSeat, Node& city, Ref<SlingshotController> slingshot);
    Ref<Node> BakeBand(Node& city);
    void StartPreview(std::span<const Bounds> boxes);
    void Fly(float seconds);
    CameraBlend Blend(const VirtualCamera* from, const VirtualCamera& to, CameraBlend fallback) const;

    LevelController& _level;
    CameraController& _camera;
    std::unordered_map<std::string, Vector3> _offsets;
    std::vector<Ref<Node>> _copies;
    std::shared_ptr<const CameraRig::BlendOverride> _blends;
    std::shared_ptr<const CameraRig::BlendOverride> _previousBlends;
    RaceStartGrid::Settings _settings;
    Ref<SlingshotController> _slingshot;
    Vector3 _slingshotHome = VectorZero;
    Ref<Node> _frame;
    Vector3 _frameHome = VectorZero;
    Ref<LaunchCameraPoint> _launchCamera;
    Ref<VirtualCamera> _preview;
    float _flySeconds = 0;
    bool _flying = false;
};

} // namespace Vostrelin
