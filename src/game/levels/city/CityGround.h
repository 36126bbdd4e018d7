#pragma once

#include "engine/core/Curve.h"
#include "engine/scene/Terrain.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// One kind of ground. It is painted over the layers before it wherever all of its rules hold.
struct GroundLayer {
    /// Covers `share` of the ground in pieces of about `size`.
    struct Pattern {
        Vector2 size{100};
        float share = 0.5f;

        void Describe(Fields& f);
    };

    std::string name;
    Color color;
    float friction = 0.65f; ///< along a sled's slide
    float steering = 8;

    // Each rule is a least and a greatest value.
    std::optional<Vector2> aside; ///< distance from the centre line
    std::optional<Vector2> z;
    std::optional<Vector2> height;  ///< above the centre line's profile
    std::optional<Vector2> shore;   ///< height above the water; below zero, the water's depth
    std::optional<Vector2> slope;   ///< degrees
    std::optional<Pattern> patches; ///< rounded blots
    std::optional<Pattern> plots;   ///< rectangles
    std::optional<Vector2> checks;  ///< the size of a chequerboard's squares

    void Describe(Fields& f);
};

/// A city's terrain: a cross-section drawn along a falling, winding centre line, then roughened, flooded and painted.
class CityGround final : public TerrainSource {
public:
    /// A round rise, or with a negative height a hollow.
    struct Hill {
        Vector2 at{0}; ///< x from the centre line, and z
        Vector2 radius{50};
        float height = 20;

        void Describe(Fields& f);
    };

    /// The outskirts are coarse, and only there to be seen: they carry the land on into the fog.
    enum class Region { Course, LeftOutskirts, RightOutskirts, RearOutskirts };

    Region region = Region::Course;
    int seed = 1;
    float length = 1000;              ///< the z of the finish
    Curve profile;                    ///< the centre line's height, by z
    Curve bend;                       ///< the centre line's x, by z
    Curve section;                    ///< height above the profile, by distance from the centre line
    Curve crossfall;                  ///< more height, by x from the centre line: for a coast or a hillside
    Curve width = Curve::Constant(1); ///< stretches the section, by z
    Curve roughness;                  ///< the height of bumps, by distance from the centre line
    float bumpSize = 130;
    std::vector<Hill> hills;
    std::optional<Curve> water; ///< the water's level, by z; lower ground is raised to it
    std::vector<GroundLayer> layers;

    /// The terrain before any crater, built once per game.
    std::shared_ptr<const TerrainData> Pristine() const;
    /// Whether the terrain at a place is water's surface.
    bool IsWet(Vector3 groundPoint) const;

    TerrainData Build() const override { return *Pristine(); }
    void Describe(Fields& f) override;

private:
    Rect Area() const;
    TerrainData Generate() const;
    void Raise(TerrainData& terrain) const;
    void Raise(TerrainData& terrain, const Hill& hill) const;
    void Paint(TerrainData& terrain) const;
    void Flood(TerrainData& terrain) const;
};

} // namespace Vostrelin
