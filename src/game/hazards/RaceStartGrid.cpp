/*
 * Lays out a race's starting row and works out a camera pose that frames it. The helpers are
 * static and take what they need as arguments: SlotOffset places a seat, SlotBox gives the space
 * it fills, and FitCamera turns a set of boxes into the pose. The component itself only holds the
 * settings and an optional frame node.
 */
#include "game/hazards/RaceStartGrid.h"

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace Vostrelin {

REGISTER_COMPONENT(RaceStartGrid);

void RaceStartGrid::Describe(Fields& f) {
    f("_settings", _settings);
    f.Optional("_frame", _frame);
}

void RaceStartGrid::Settings::Describe(Fields& f) {
    f("Spacing", Spacing);
    f("CameraPitch", CameraPitch);
    f("CameraYaw", CameraYaw);
    f("CameraFov", CameraFov);
    f("CameraMargin", CameraMargin);
    f("CameraZoom", CameraZoom);
    f("ScreenHeight", ScreenHeight);
    f("FlyInSeconds", FlyInSeconds);
}

Vector3 RaceStartGrid::SlotOffset(int seat, int count, float spacing) {
    // Centres the row on zero: four seats 12 apart stand at -18, -6, 6 and 18.
    return Axis::Right * ((float(seat) - float(count - 1) * 0.5f) * spacing);
}

bool RaceStartGrid::IsFrameMesh(std::string_view meshName) {
    // A model's mesh is named by its path, so the frame's file carries the name.
    return meshName == FrameMeshName || meshName.ends_with(fmt::format("/{}", FrameMeshName));
}

Ref<Node> RaceStartGrid::FindFrame(Ref<Node> level, Ref<Node> frame) {
    if (frame || !level) return frame;
    for (MeshRenderer* renderer : level->GetAllInChildren<MeshRenderer>())
        if (renderer->IsEnabled() && renderer->GetMesh() && IsFrameMesh(renderer->GetMesh()->name))
            return renderer->GetNode();
    return nullptr;
}

Bounds RaceStartGrid::SlotBox(const Bounds& frame, Vector3 offset) {
    constexpr float PigAboveFrame = 3;
    return Bounds::FromMinMax(frame.Min() + offset, frame.Max() + offset + Axis::Up * PigAboveFrame);
}

RaceStartGrid::Pose RaceStartGrid::FitCamera(std::span<const Bounds> boxes, const Settings& settings, float aspect) {
    const Quaternion rotation = Euler(settings.CameraPitch, settings.CameraYaw, 0);
    const Vector3 forward = rotation * Axis::Forward, right = rotation * Axis::Right, up = rotation * Axis::Up;
    if (boxes.empty()) return {VectorZero, rotation};
    Bounds all = boxes.front();
    for (const Bounds& box : boxes)
        all.Encapsulate(box);
    const Vector3 center = all.center;

    // Tangents of the view: half its height, half its width, and how far below its middle the row is shown.
    const float tall = std::tan(Clamp(settings.CameraFov, 10, 120) * DegToRad / 2);
    // At a ScreenHeight of 0.3 this is 0.4 * tall. The clamp keeps drop smaller than tall, so both
    // divisors below stay above zero.
    const float drop = tall * (1 - 2 * Clamp(settings.ScreenHeight, 0.05f, 0.95f));
    const float wide = std::max(aspect, 0.1f) * tall;
    float distance = 0;
    for (Bounds box : boxes) {
        box.Expand(2 * settings.CameraMargin);
        for (const Vector3& corner : box.Corners()) {
            const Vector3 r = corner - center;
            const float x = Dot(r, right), y = Dot(r, up), z = Dot(r, forward);
            // Each term is the distance at which this corner just touches the sides, the bottom or
            // the top of the view; the largest one fits them all.
            distance = std::max(
                {distance, std::abs(x) / wide - z, -(y + tall * z) / (tall - drop), (y - tall * z) / (tall + drop)});
        }
    }
    // Zoom comes closer than the exact fit, so above 1 the outer edges may be cut off; values
    // below 1 count as 1.
    distance /= std::max(settings.CameraZoom, 1.0f);
    // Raising the camera by drop * distance moves the centre down to its place on the screen.
    return {center - forward * distance + up * (drop * distance), rotation};
}

} // namespace Vostrelin
