#pragma once

#include "game/common/Game.h"
#include "game/race/match/PoseBuffer.h"
#include "game/race/protocol/MultiplayerMessages.h"

#include <functional>

namespace Engine {
class Animator;
class Renderer;
class SkinnedMeshRenderer;
class Text;
} // namespace Engine

namespace Vostrelin {

/// Another racer in the scene: a copy of a dressed pig without physics that replays the racer's streamed poses a
/// little behind the race clock, see-through while it flies and solid while it waits at its seat, with the racer's
/// nickname above it. The race match creates, feeds and destroys it.
class MultiplayerGhost final : public Component {
public:
    static constexpr char LogTag[] = "[MpGhost]";
    static constexpr char GhostMaterialResource[] = "materials/PvpGhost";
    static constexpr char LabelResource[] = "ui/race/ghost_label";
    /// Above the visual, in world units: clear of the pig and of its slingshot's forks.
    static constexpr float LabelHeight = 5;
    /// How far behind the race clock poses are shown, so that there is a newer one to blend towards.
    static constexpr float InterpolationDelay = 0.15f;
    static constexpr float GhostAlpha = 0.5f;

    /// The race clock: seconds since the round's go, or none before it is known.
    using Clock = std::function<std::optional<float>()>;

    /// A hidden ghost of `skin` (a dressed pig's skin rig) under `parent`, labelled in the racer's colour.
    static Ref<MultiplayerGhost> Create(Ref<Node> skin, Ref<Node> parent, const std::string& nickname,
                                        Color labelColor);

    void SetClock(Clock clock) { _clock = std::move(clock); }
    /// Until the race starts the ghost stands at `offset` from `anchor` and mirrors its body; none: only in flight.
    void SetRest(Ref<Node> anchor, Vector3 offset);
    /// A flying pose after resting ones starts a new flight.
    void AddPose(const GhostPose& pose);
    void SetLabelHidden(bool hidden);
    /// Opaque, or see-through at `GhostAlpha`.
    void SetSolid(bool solid);
    void SetAnimating(bool animating);

    Ref<Node> Visual() const { return _visual; }
    bool IsFlying() const { return _isFlying; }
    bool IsShown() const { return _shown; }
    bool IsSolid() const { return _solid; }
    const PoseBuffer& Poses() const { return _poses; }

private:
    void LateUpdate() override;
    void OnDestroy() override;

    Ref<Node> BuildVisual(const Ref<Node>& skin);
    void MakeGhostMaterials(Node& copy);
    void BindRestPose();
    void KeepRest();
    void ApplyRestPose();
    void HoldSpinners();
    void SetShown(bool shown);
    void Show(Vector3 position, Quaternion rotation);

    PoseBuffer _poses;
    /// Renderers whose materials this ghost replaced, with the colour each had.
    std::vector<std::pair<Ref<Renderer>, Color>> _materials;
    std::vector<Ref<Node>> _spinners;
    std::vector<Ref<Animator>> _animators;
    Ref<Node> _visual;
    Ref<Node> _label;
    Clock _clock;
    bool _shown = true;
    bool _labelHidden = false;
    bool _hasRest = false;
    bool _solid = true;
    Ref<Node> _restAnchor;
    Vector3 _restOffset{0};
    Vector3 _restPosition{0};
    Quaternion _restRotation{1, 0, 0, 0};
    std::vector<Ref<Node>> _bones;
    std::vector<Ref<SkinnedMeshRenderer>> _skins;
    std::vector<int> _spinnerBones;
    std::vector<Ref<Node>> _sourceBones;
    std::vector<Vector3> _restLocalPositions;
    std::vector<Quaternion> _restLocalRotations;
    std::vector<Vector3> _restLocalScales;
    std::vector<std::vector<float>> _restWeights;
    bool _posed = false;
    bool _isFlying = false;
};

} // namespace Vostrelin
