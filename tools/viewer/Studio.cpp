/*
 * Provides a small stage on which one subject at a time is photographed, and a function that joins
 * the pictures into a sheet. A Studio sets the screen size and builds its nodes on construction;
 * Frame then fits camera, clip planes, shadows, sun and floor to the subject, and Shoot captions
 * and captures whatever stands there. Frame can serve many shots, as when a clip is played. Screen
 * size and rendering settings are shared by the whole process and are not put back afterwards.
 */
#include "tools/viewer/Studio.h"

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Portrait.h"
#include "engine/render/Renderer.h"
#include "engine/render/Rendering.h"
#include "engine/scene/Template.h"
#include "engine/ui/Text.h"

namespace Tools {

using namespace Engine;

namespace {

// Frame looks up "Camera", "Sun" and "Floor" by these names, and Shoot takes the Text found under
// the root, so renaming a node or adding another text affects them.
constexpr std::string_view Stage = R"({"name": "Studio", "Environment": {"fog": {"enabled": false}}, "children": [
    {"name": "Camera", "tag": "MainCamera", "Camera": {"background": "Color", "backgroundColor": "#bfe2ff"}},
    {"name": "Sun", "Light": {}},
    {"name": "Floor", "rotation": [90, 0, 0],
     "MeshRenderer": {"mesh": "quad", "castShadows": false, "material": {"color": "#a5dc7c"}}},
    {"name": "Captions", "Canvas": {"referenceSize": [0, 0]}, "children": [
        {"name": "Caption", "UiRect": {"anchor": "bottom", "pos": [0, 18], "size": [600, 28]}, "Text": {"size": 17}}]}]})";

/// What is framed when the subject has no mesh, as an effect has none.
constexpr Bounds EffectRoom{{0, 1, 0}, {4, 4, 4}};

} // namespace

// Needs at least one tile, and takes the size of the first for all. Ten tiles in 4 columns make 3
// rows, with the last at column 1, row 2; fewer tiles than columns make a narrower sheet.
Bitmap Sheet(std::span<const Bitmap> tiles, int columns) {
    const int count = static_cast<int>(tiles.size());
    const int width = tiles.front().width, height = tiles.front().height;
    Bitmap sheet(width * std::min(columns, count), height * ((count + columns - 1) / columns));
    for (int i = 0; i < count; ++i)
        sheet.Paste(tiles[i], i % columns * width, i / columns * height);
    return sheet;
}

Studio::Studio(Vector2Int size) : _size(size) {
    Screen::SetSize(size.x, size.y);
    _root = Instantiate(Template::FromJson(ParseJson(Stage, "studio"), "studio"));
}

Studio::~Studio() {
    // Immediate, so that a studio made right after this one does not share the scene with its
    // floor and sun.
    _root->DestroyImmediate();
}

void Studio::Frame(const Node& subject, Vector3 angles, float margin) {
    const Bounds bounds = MeshBoundsOf(subject).value_or(EffectRoom);
    const float radius = Length(bounds.extents);
    // Where no portrait can be framed, the camera backs off two radii from the centre along its
    // own line of sight.
    const View view =
        FramePortrait(subject, {_size.x, _size.y, angles, margin})
            .value_or(View{bounds.center - Euler(angles) * Axis::Forward * radius * 2.0f, Euler(angles), 45});
    const float distance = Distance(view.position, bounds.center);

    Camera& camera = _root->Find("Camera")->Require<Camera>();
    camera.GetNode().SetPositionAndRotation(view.position, view.rotation);
    camera.fieldOfView = view.fieldOfView;
    // Clip planes and shadows scale with the subject, so a tiny one is not clipped and a huge one
    // stays in range: a distance of 10 gives 0.5 to 100.
    camera.nearClip = distance / 20;
    camera.farClip = distance * 10;
    Rendering::Settings().shadowDistance = (distance + radius * 2) * 1.3f;
    Rendering::Settings().antiAliasing = AntiAliasing::Multisample;

    // Turns with the camera, so each side of the subject is lit from the same direction in the
    // picture.
    _root->Find("Sun")->SetEulerAngles({48, angles.y + 42, 0});
    const Ref<Node> floor = _root->Find("Floor");
    // Slightly below the lowest point, so that a flat underside does not flicker against the
    // floor. Following the camera's yaw keeps its long side across the view.
    floor->SetPositionAndRotation(WithY(bounds.center, bounds.Min().y - radius / 200), Euler(90, angles.y, 0));
    floor->SetLocalScale({distance * 8, radius * 3, 1});
}

Bitmap Studio::Shoot(const std::string& caption) {
    // Subjects are not placed under the root, so their own texts cannot be mistaken for the
    // caption.
    _root->GetInChildren<Text>()->SetText(caption);
    return Rendering::Capture();
}

} // namespace Tools
