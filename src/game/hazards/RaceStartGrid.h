#pragma once

#include "engine/core/Geometry.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// The start line of a race map: the racers' slingshots stand in a row, and a camera shows them all.
class RaceStartGrid final : public Component {
public:
    struct Settings {
        float Spacing = 12;
        float CameraPitch = 20;
        float CameraYaw = 0;
        float CameraFov = 65;
        float CameraMargin = 1;
        float CameraZoom = 1.15f;
        float ScreenHeight = 0.3f; ///< Of the row's centre, from the bottom.
        float FlyInSeconds = 2.6f;

        void Describe(Fields& f);
    };
    struct Pose {
        Vector3 position;
        Quaternion rotation;
    };

    static constexpr std::string_view FrameMeshName = "SlingshotGeo";

    static Vector3 SlotOffset(int seat, int count, float spacing);
    static bool IsFrameMesh(std::string_view meshName);
    /// `frame` when it is set or there is no level; else the level's first shown "SlingshotGeo" mesh, or none.
    static Ref<Node> FindFrame(Ref<Node> level, Ref<Node> frame);
    /// The slingshot's box at a slot, with room for the pig above it.
    static Bounds SlotBox(const Bounds& frame, Vector3 offset);
    static Pose FitCamera(std::span<const Bounds> boxes, const Settings& settings, float aspect);

    const Settings& Values() const { return _settings; }
    /// The slingshot frame that the map names, or none when `FindFrame` must look for it.
    Ref<Node> Frame() const { return _frame; }
    void Describe(Fields& f) override;

private:
    Settings _settings;
    Ref<Node> _frame;
};

} // namespace Vostrelin
