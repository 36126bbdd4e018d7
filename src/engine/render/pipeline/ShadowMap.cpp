#include "engine/render/pipeline/ShadowMap.h"

#include "engine/render/gl/Surface.h"

#include <algorithm>
#include <array>

namespace Engine {
namespace {

/// How far towards the sun a caster may stand from the shadowed region: more than the tallest tower.
constexpr float CasterReach = 160;
/// The radius grows in steps of this factor, so that a changing lens does not make shadows shimmer.
constexpr float RadiusStep = 1.1f;
/// Texels around the looked-up part of the map, beyond the normal offset: the filter reads the next texel, and the
/// softest shadows two looks further on.
constexpr float LookMargin = 4;

/// What the view sees up to the distance between two heights lies within the corners of that part of it, the view's
/// own corners between them and the points where its edges cross them, and so does its place in the map: the sun's
/// view is orthographic. Those corners, in texels of a map `size` wide.
std::vector<Vector2> CornersSeen(const View& view, float distance, const View& sun, int size, float lowest,
                                 float highest) {
    // The view's corners, numbered by their depth (4) and their place across it (2 and 1), so that an edge joins two
    // that differ in one bit of their numbers.
    std::array<Vector3, 8> corners;
    for (std::size_t i = 0; i < corners.size(); ++i)
        corners[i] = view.ViewportToWorld(Vector3(static_cast<float>(i >> 1 & 1), static_cast<float>(i & 1),
                                                  i & 4 ? std::max(distance, view.nearClip) : view.nearClip));
    std::vector<Vector3> places;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        if (corners[i].y >= lowest && corners[i].y <= highest) places.push_back(corners[i]);
        for (const std::size_t bit : {1, 2, 4}) {
            const std::size_t j = i | bit;
            if (j == i) continue;
            const Vector3 a = corners[i], b = corners[j];
            for (const float height : {lowest, highest})
                if ((a.y - height) * (b.y - height) < 0) places.push_back(a + (b - a) * ((height - a.y) / (b.y - a.y)));
        }
    }
    std::vector<Vector2> texels;
    for (const Vector3& place : places)
        texels.push_back(Vector2(sun.WorldToViewport(place)) * static_cast<float>(size));
    return texels;
}

} // namespace

ShadowMap::ShadowMap(int size) : _size(size) {
    glActiveTexture(GL_TEXTURE0 + TextureUnit);
    glBindTexture(GL_TEXTURE_2D, _depth);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT16, size, size);
    Gl::SetSampling(GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _depth, 0);
}

const View& ShadowMap::Aim(const View& view, Vector3 toSun, float distance) {
    _reach = distance;

    // The smallest sphere around the near part of the view.
    const float farRadius = Length(view.HalfSizeAt(distance));
    const float nearRadius = Length(view.HalfSizeAt(0));
    const float depth =
        std::min(distance, (distance + (farRadius * farRadius - nearRadius * nearRadius) / distance) / 2);
    const float exactRadius = std::hypot(distance - depth, farRadius);
    const float radius = std::pow(RadiusStep, std::ceil(std::log(exactRadius) / std::log(RadiusStep)));

    _sun = {.rotation = LookRotation(-toSun, std::abs(toSun.y) > 0.99f ? Axis::Forward : Axis::Up),
            .orthographic = true,
            .orthographicSize = radius,
            .nearClip = 0,
            .farClip = 2 * radius + CasterReach};

    // Moving by whole texels keeps the edges of shadows still while the camera moves.
    const Vector3 center = Inverse(_sun.rotation) * (view.position + view.Forward() * depth);
    const Vector2 snapped = glm::round(Vector2(center) / TexelWidth()) * TexelWidth();
    _sun.position = _sun.rotation * Vector3(snapped, center.z - radius - CasterReach);
    Narrow(view, -Infinity, Infinity);
    return _sun;
}

void ShadowMap::Narrow(const View& view, float lowest, float highest) {
    const float margin = std::ceil(normalBias) + LookMargin;
    _looked = LookedBy(view, _reach, _sun, _size, margin, lowest, highest);
    _cleared.Clear();
    for (const Vector2& texel : OutlineBy(view, _reach, _sun, _size, margin, lowest, highest))
        _cleared.positions.push_back(
            _sun.ViewportToWorld(Vector3(texel / static_cast<float>(_size), _sun.farClip / 2)) - _sun.position);
    for (std::uint32_t i = 2; i < _cleared.positions.size(); ++i)
        _cleared.indices.insert(_cleared.indices.end(), {0, i - 1, i});
    _cleared.MarkChanged();
}

std::vector<Vector2> ShadowMap::OutlineBy(const View& view, float distance, const View& sun, int size, float margin,
                                          float lowest, float highest) {
    std::vector<Vector2> points;
    for (const Vector2& texel : CornersSeen(view, distance, sun, size, lowest, highest))
        for (const Vector2& side : {Vector2(-1, -1), Vector2(-1, 1), Vector2(1, -1), Vector2(1, 1)})
            points.push_back(texel + side * margin);
    if (points.empty()) return {};
    // The hull, by the monotone chain: the lower side left to right, then the upper right to left.
    std::ranges::sort(points, {}, [](Vector2 point) { return std::pair(point.x, point.y); });
    const auto turnsLeft = [](Vector2 a, Vector2 b, Vector2 c) {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) > 0;
    };
    std::vector<Vector2> hull;
    for (int pass = 0; pass < 2; ++pass) {
        const std::size_t start = hull.size();
        for (const Vector2& point : points) {
            while (hull.size() >= start + 2 && !turnsLeft(hull[hull.size() - 2], hull.back(), point))
                hull.pop_back();
            hull.push_back(point);
        }
        hull.pop_back();
        std::ranges::reverse(points);
    }
    return hull;
}

glm::ivec4 ShadowMap::LookedBy(const View& view, float distance, const View& sun, int size, float margin, float lowest,
                               float highest) {
    const std::vector<Vector2> corners = CornersSeen(view, distance, sun, size, lowest, highest);
    if (corners.empty()) return glm::ivec4(0);
    Vector2 least(Infinity), greatest(-Infinity);
    for (const Vector2& texel : corners) {
        least = glm::min(least, texel);
        greatest = glm::max(greatest, texel);
    }
    const Vector2Int from = glm::clamp(Vector2Int(glm::floor(least - margin)), Vector2Int(0), Vector2Int(size));
    const Vector2Int to = glm::clamp(Vector2Int(glm::ceil(greatest + margin)), from, Vector2Int(size));
    return {from, to - from};
}

void ShadowMap::BeginCasters() const {
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glViewport(0, 0, _size, _size);
    glEnable(GL_SCISSOR_TEST);
    glScissor(_looked.x, _looked.y, _looked.z, _looked.w);
    glDepthMask(GL_TRUE);
}

void ShadowMap::OffsetCasters() const {
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(depthBias, 2);
}

void ShadowMap::EndCasters() const {
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_SCISSOR_TEST);
    glActiveTexture(GL_TEXTURE0 + TextureUnit);
    glBindTexture(GL_TEXTURE_2D, _depth);
}

Matrix4 ShadowMap::FromRelative(Vector3 origin) const {
    return Trs(Vector3(0.5f), NoRotation, Vector3(0.5f)) * _sun.RelativeToClip() *
           Trs(origin - _sun.position, NoRotation, VectorOne);
}

} // namespace Engine
