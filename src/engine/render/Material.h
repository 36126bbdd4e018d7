#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"

#include <memory>
#include <optional>

namespace Engine {

class Fields;
class Reader;
class Texture;

enum class BlendMode { Opaque, Transparent, Additive };

/// A shape cut out of a quad by its uvs, so that particles, glows and trails need no texture.
enum class Pattern { None, Disc, Glow, Ring, Star, Rays, Streak, Stripes, FadeUp };

/// Fades out whatever lies outside a box.
struct ClipBox {
    Matrix4 worldToBox{1}; ///< the box is the cube from -0.5 to 0.5
    float softness = 0.1f; ///< width of the fading edge, in box space

    bool operator==(const ClipBox&) const = default;
};

/// How a surface is shaded. A plain value: every renderer has its own, so changing one never affects another, and
/// renderers whose meshes and materials are equal are still drawn in one call.
struct Material {
    Color color{1, 1, 1, 1};    ///< multiplies the vertex colours and the texture
    Color emission{0, 0, 0, 1}; ///< added after lighting; may exceed 1
    float opacity = 1;          ///< multiplies the alpha; below 1 even an opaque material turns translucent
    float gloss = 0;            ///< 0..1
    float desaturation = 0;     ///< 1 is grey
    BlendMode blend = BlendMode::Opaque;
    Pattern pattern = Pattern::None;
    bool unlit = false;
    bool doubleSided = false;
    bool fog = true;
    bool depthTest = true;
    /// Shows only the nearest surface of a translucent mesh, as a ghost needs. Opaque materials always write depth.
    bool depthWrite = false;
    std::shared_ptr<const Texture> texture; ///< a one-channel texture is white with that alpha
    Vector2 uvScale{1, 1};
    Vector2 uvOffset{0, 0};
    /// When positive, the surface fades out over this distance from `RenderSettings::focusPoint`.
    float focusRadius = 0;
    std::optional<ClipBox> clipBox;

    bool IsTranslucent() const { return blend != BlendMode::Opaque || opacity < 1; }
    /// Whether drawing it leaves every pixel as it was: blended, wholly clear, and laying no depth.
    bool IsClear() const { return blend != BlendMode::Opaque && !depthWrite && color.a * opacity <= 0; }
    bool operator==(const Material&) const = default;
    void Describe(Fields& f);
    /// In JSON a material is its fields, or the path of a document that holds them.
    void Read(const Reader& reader);
};

} // namespace Engine
