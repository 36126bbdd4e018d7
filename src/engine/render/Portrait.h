#pragma once

#include "engine/render/Bitmap.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/View.h"

#include <span>

namespace Engine {

class Node;
class Template;

struct PortraitOptions {
    int width = 256;
    int height = 256;
    /// The way the camera looks, in degrees. The default sees a model that faces +z from the front, above and aside.
    Vector3 angles{15, 210, 0};
    float margin = 0.06f; ///< left free on each side, as a share of the picture
    float fieldOfView = 25;
};

/// A studio picture of the meshes under an active node as they are now, filling a transparent texture: an item's
/// icon. The node may be destroyed at once; the picture is drawn with the next frame that is.
std::shared_ptr<Texture> TakePortrait(const Node& subject, const PortraitOptions& options = {});
/// The same of a template, none of whose behaviour runs.
std::shared_ptr<Texture> TakePortrait(const Template& subject, const PortraitOptions& options = {});
/// The pixels of such pictures of templates, drawn at once, for a caller that keeps a picture of its own: none of them
/// stays on the GPU, nor does the studio that they are drawn in. It draws: call it between frames' drawing.
std::vector<Bitmap> DrawPortraits(std::span<const Template> subjects, const PortraitOptions& options = {});

/// The view from which such a picture would be taken; none when the subject has no mesh.
std::optional<View> FramePortrait(const Node& subject, const PortraitOptions& options);

/// A portrait that waits to be drawn.
struct PortraitJob {
    struct Part {
        std::shared_ptr<const Mesh> mesh;
        Matrix4 localToWorld;
        Material material;
    };

    /// Where it goes; `DrawPortraits` leaves it empty.
    std::weak_ptr<Texture> texture;
    PortraitOptions options;
    std::vector<Part> parts;

    /// The view that the parts just fill.
    View Frame() const;
};

} // namespace Engine
