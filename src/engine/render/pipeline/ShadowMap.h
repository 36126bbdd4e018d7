#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/View.h"
#include "engine/render/gl/Gl.h"

namespace Engine {

/// The depth of the scene as the sun sees it, over the part of a view that is near the camera.
class ShadowMap {
public:
    static constexpr int TextureUnit = 1;

    explicit ShadowMap(int size);

    /// In texels of the map: how far off a surface, along its normal, its shadow is looked up, against stripes of
    /// self-shadowing.
    float normalBias = 1.3f;
    /// How far casters are pushed back, in steps of their depth slope, against acne on surfaces facing the sun.
    float depthBias = 1.5f;

    /// Aims at what `view` sees up to `distance`, and returns the sun's view.
    const View& Aim(const View& view, Vector3 toSun, float distance);
    /// Keeps of the texels that `Aim` named those that what `view` sees between the heights looks up, such as the
    /// lowest and the highest point of all that takes a shadow: the sun's view stays.
    void Narrow(const View& view, float lowest, float highest);
    /// Draw `Cleared` at the far plane, then call `OffsetCasters` and draw the casters from `SunView`, between these
    /// two. Only the texels that `Looked` names are drawn, and only those under `Cleared` are cleared: the others keep
    /// what an earlier view left, which nothing in this one looks up.
    void BeginCasters() const;
    /// Pushes back what is drawn next by `depthBias`.
    void OffsetCasters() const;
    void EndCasters() const;
    /// In world space less the sun's place: the outline of the texels that `Looked` names, laid at the far plane in
    /// place of a clear, which would cover the whole rectangle at the rasteriser's cost for each texel (in a flight,
    /// the outline of the whole view covers some seven tenths of it).
    const Mesh& Cleared() const { return _cleared; }

    const View& SunView() const { return _sun; }
    float Reach() const { return _reach; }
    int Size() const { return _size; }
    float TexelWidth() const { return 2 * _sun.orthographicSize / static_cast<float>(_size); }
    /// To the map's texture coordinates and depth, from world space less `origin`.
    Matrix4 FromRelative(Vector3 origin) const;
    /// The texels (least x and y, width and height) that what the view aimed at sees up to the distance looks up,
    /// with the filter's and the normal offset's margin.
    glm::ivec4 Looked() const { return _looked; }
    /// Those texels of a map `size` texels wide as `sun` sees it, for what `view` sees up to `distance` between the
    /// heights; none if it sees nothing there.
    static glm::ivec4 LookedBy(const View& view, float distance, const View& sun, int size, float margin,
                               float lowest = -Infinity, float highest = Infinity);
    /// The outline of the same texels, counterclockwise: the hull of the corners of that part of the view as the sun
    /// sees them, widened by the margin.
    static std::vector<Vector2> OutlineBy(const View& view, float distance, const View& sun, int size, float margin,
                                          float lowest = -Infinity, float highest = Infinity);

private:
    int _size;
    float _reach = 0;
    View _sun;
    glm::ivec4 _looked{0};
    Mesh _cleared;
    Gl::Texture _depth;
    Gl::Framebuffer _framebuffer;
};

} // namespace Engine
