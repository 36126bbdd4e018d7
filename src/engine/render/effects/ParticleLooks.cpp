/*
 * Gives a particle material its look, either as a built-in pattern or as a small texture painted
 * on the CPU. Each painter maps a place to a signed distance and a brightness; Paint samples it at
 * every pixel and turns the distance into alpha, and Painted keeps the result in the content cache
 * by name.
 */
#include "engine/render/effects/ParticleLooks.h"

#include "engine/content/Content.h"
#include "engine/render/Texture.h"

namespace Engine {
namespace {

constexpr int TextureSize = 128;

/// A place in a picture that runs from -1 to 1, y up.
struct Sample {
    float distance;   ///< To the outline; negative inside.
    float brightness; ///< The particle's colour is multiplied by it.
};

/// A cluster of balls, shaded from below.
Sample PaintPuff(Vector2 p) {
    // x and y are a ball's centre and z its radius; the smallest distance to a ball is the
    // distance to the cluster.
    constexpr std::array<Vector3, 6> Balls{{{0, 0, 0.62f},
                                            {-0.5f, -0.12f, 0.44f},
                                            {0.5f, -0.18f, 0.43f},
                                            {-0.22f, 0.42f, 0.46f},
                                            {0.33f, 0.36f, 0.42f},
                                            {0.02f, -0.44f, 0.44f}}};
    const auto distanceAt = [&](Vector2 place) {
        float nearest = Infinity;
        for (const Vector3& ball : Balls)
            nearest = std::min(nearest, Distance(place, Vector2(ball)) - ball.z);
        return nearest;
    };
    // The second lookup is 0.24 lower down, so places near the underside already find themselves
    // outside there and darken.
    return {distanceAt(p), SmoothStep(1, 0.84f, distanceAt(p + Vector2(0.1f, -0.24f)) * 6 + 0.6f)};
}

/// Five plump points with a darker rim.
Sample PaintStar(Vector2 p) {
    constexpr float Sector = 2 * Pi / 5, Rounding = 0.12f;
    // Folds all ten half points onto one, between 0 and 36 degrees from straight up, so that a
    // single edge from tip to notch describes the star.
    const float angle = std::abs(std::remainder(std::atan2(p.x, p.y), Sector));
    const Vector2 folded = Vector2(std::sin(angle), std::cos(angle)) * Length(p);
    const Vector2 tip{0, 0.84f};
    const Vector2 edge = Vector2(std::sin(Sector / 2), std::cos(Sector / 2)) * 0.4f - tip;
    const Vector2 offset = folded - tip;
    const float side = Sign(edge.x * offset.y - edge.y * offset.x);
    // Subtracting the rounding pushes the outline out by 0.12 and rounds the tips, which then
    // reach 0.84 + 0.12 = 0.96, still within the picture.
    const float distance = side * Distance(offset, edge * Clamp01(Dot(offset, edge) / SqrLength(edge))) - Rounding;
    return {distance, SmoothStep(1, 0.72f, (distance + 0.13f) * 25)};
}

/// A bent vane on a quill.
Sample PaintFeather(Vector2 p) {
    const float across = std::abs(p.x - 0.25f * (p.y * p.y - 0.4f));
    const float along = (p.y - 0.18f) / 0.78f;
    // `along` runs from -1 at y = -0.6 to 1 at y = 0.96; past those ends the root would be of a
    // negative number, hence the inner max.
    const float vane = std::max(across - 0.36f * std::sqrt(std::max(1 - along * along, 0.0f)) * (1 - 0.2f * along),
                                std::abs(along) - 1);
    const float quill = std::max(across - 0.035f, std::abs(p.y + 0.15f) - 0.8f);
    const float barbs = 0.96f + 0.04f * std::sin((p.y - across) * 30);
    return {std::min(vane, quill), quill < 0 ? 0.75f : barbs};
}

Bitmap Paint(Sample (*painter)(Vector2)) {
    Bitmap bitmap(TextureSize, TextureSize);
    const auto toByte = [](float value) { return static_cast<std::uint8_t>(Clamp01(value) * 255); };
    for (int y = 0; y < TextureSize; ++y) {
        for (int x = 0; x < TextureSize; ++x) {
            const Vector2 place = (Vector2(x, y) + 0.5f) * (2.0f / TextureSize) - 1.0f;
            // Rows count downwards but painters take y up, so y is negated.
            const auto [distance, brightness] = painter({place.x, -place.y});
            std::uint8_t* pixel = bitmap.At(x, y);
            std::fill_n(pixel, 3, toByte(brightness));
            // A pixel is 2 / 128 across, which changes alpha by 2/3: the edge fades over one and a
            // half pixels, with half alpha on the outline.
            pixel[3] = toByte(0.5f - distance * TextureSize / 3);
        }
    }
    return bitmap;
}

std::shared_ptr<const Texture> Painted(std::string_view name, Sample (*painter)(Vector2)) {
    // The cast is unchecked, so only a Texture may be cached under this type and name.
    return std::static_pointer_cast<Texture>(Content::Cached(Type::Of<ParticleLook>(), name, [painter] {
        auto texture = std::make_shared<Texture>(Paint(painter));
        texture->mipmaps = true;
        return texture;
    }));
}

} // namespace

// Sets the pattern or the texture and leaves the other as the material had it; Square changes
// neither. The Star look is painted, while Pattern::Star belongs to Sparkle.
void ApplyParticleLook(ParticleLook look, Material& material) {
    switch (look) {
    case ParticleLook::Glow: material.pattern = Pattern::Glow; break;
    case ParticleLook::Disc: material.pattern = Pattern::Disc; break;
    case ParticleLook::Ring: material.pattern = Pattern::Ring; break;
    case ParticleLook::Sparkle: material.pattern = Pattern::Star; break;
    case ParticleLook::Puff: material.texture = Painted("puff", PaintPuff); break;
    case ParticleLook::Star: material.texture = Painted("star", PaintStar); break;
    case ParticleLook::Feather: material.texture = Painted("feather", PaintFeather); break;
    case ParticleLook::Square: break;
    }
}

} // namespace Engine
