#pragma once

#include "engine/platform/Input.h"
#include "game/common/Game.h"

namespace Engine {
class RigidBody;
class Text;
} // namespace Engine

namespace Vostrelin {

class LevelController;
class PigController;

/// A debug text over the game that F3 shows and hides, if so set only while the pig flies: while its body is not
/// kinematic. Under the scene's own line, it reads the pig's speed, height above the ground, pitch and roll while it
/// flies.
class FlightDebugHUD final : public Component {
public:
    /// How far the node's forward direction points above the horizontal, in degrees, turning about its right axis.
    static float CalculatePitch(const Node& t);
    /// The node's turn about its own forward axis, from -180 to 180 degrees.
    static float CalculateRoll(const Node& t);
    /// How far the ground lies below that point, straight down; none over no ground. A city's ground need not lie at
    /// zero, so the world's height says little near it.
    static std::optional<float> HeightAboveGround(Vector3 position);

    void Describe(Fields& f) override;

private:
    void Start() override;
    void Update() override;
    /// The scene's pig, or else the level's current one, and its body.
    void FindBody();
    /// Writes the flight's figures under the scene's line while the pig flies; on the ground, the line alone.
    void UpdateDebugInfo(bool isFlying);

    Ref<PigController> _pigController;
    Ref<Text> _debugText;
    Ref<RigidBody> _rb;
    bool _showOnlyInFlight = false;
    Key _toggleKey = Key::F3;
    bool _isVisible = true;
    std::string _heading; ///< the scene's text
    Injected<LevelController> _levels{*this};
};

} // namespace Vostrelin
