#include "engine/render/Occlusion.h"

#include <algorithm>
#include <optional>

namespace Engine {
namespace {

/// In cells: a solid covers a cell only this far inside its outline, and a thing may reach this far out of its own,
/// for the rasteriser's rounding.
constexpr float Margin = 0.05f;
/// A thing is hidden only this share of its depth behind the solids.
constexpr float DepthMargin = 1e-3f;
/// A box whose depth spans less than this share of its distance is taken as deep as its farthest corner throughout.
constexpr float ShallowShare = 0.05f;
constexpr int MostRows = 256;

/// Twice the signed area of the triangle, positive when it turns anticlockwise.
float Turn(Vector2 a, Vector2 b, Vector2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

/// The corners of the convex hull, anticlockwise; `points` is sorted on the way.
int Hull(std::array<Vector2, 8>& points, std::array<Vector2, 16>& hull) {
    std::ranges::sort(points, [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    int count = 0;
    for (int pass = 0; pass < 2; ++pass) {
        const int start = count;
        for (int i = 0; i < 8; ++i) {
            const Vector2 point = points[pass == 0 ? i : 7 - i];
            while (count >= start + 2 && Turn(hull[count - 2], hull[count - 1], point) <= 0)
                --count;
            hull[count++] = point;
        }
        --count; // Each chain ends where the other begins.
    }
    return count;
}

Vector3 CubeCorner(int i) {
    return {i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1};
}

} // namespace

void Occlusion::Begin(const View& view) {
    _view = view;
    _active = !view.orthographic;
    _any = false;
    _nearest = Infinity;
    if (!_active) return;
    _rows = std::clamp(static_cast<int>(std::round(static_cast<float>(Columns) / view.aspect)), 1, MostRows);
    _right = view.Right();
    _up = view.Up();
    _forward = view.Forward();
    _scale = Vector2(Columns, _rows) / (2.0f * view.HalfSizeAt(1));
    _depths.assign(static_cast<std::size_t>(Columns * _rows), Infinity);
}

bool Occlusion::Project(Vector3 world, Vector3& cell) const {
    const Vector3 offset = world - _view.position;
    const float depth = Dot(offset, _forward);
    if (!(depth > _view.nearClip)) return false;
    cell = {static_cast<float>(Columns) / 2 + Dot(offset, _right) / depth * _scale.x,
            static_cast<float>(_rows) / 2 + Dot(offset, _up) / depth * _scale.y, depth};
    return true;
}

void Occlusion::AddSolid(const Matrix4& box) {
    if (!_active) return;
    std::array<Vector2, 8> corners;
    Vector2 low(Infinity), high(-Infinity);
    float nearest = Infinity, farthest = 0;
    for (int i = 0; i < 8; ++i) {
        Vector3 cell;
        if (!Project(MultiplyPoint(box, CubeCorner(i)), cell) || cell.z >= _view.farClip) return;
        corners[i] = Vector2(cell);
        low = glm::min(low, corners[i]);
        high = glm::max(high, corners[i]);
        nearest = std::min(nearest, cell.z);
        farthest = std::max(farthest, cell.z);
    }
    // Too small to cover a cell, or wholly beside the picture.
    if (high.x - low.x < 1 || high.y - low.y < 1 || high.x < 0 || high.y < 0 || low.x > Columns || low.y > _rows)
        return;

    std::array<Vector2, 16> hull;
    const int count = Hull(corners, hull);
    if (count < 3) return;
    // Each edge as a x + b y + c >= 0 inside, in cells from the edge.
    std::array<Vector3, 16> edges;
    for (int i = 0; i < count; ++i) {
        const Vector2 from = hull[i], along = hull[(i + 1) % count] - from;
        const float length = Length(along);
        if (length <= 0) return;
        edges[i] = Vector3(-along.y, along.x, along.y * from.x - along.x * from.y) / length;
    }
    // The depth at which the ray through a point of the cells enters the box, in the cube's space, where its faces
    // are square to the axes: the greatest of the depths at which it enters the slabs that the eye lies outside. The
    // inverse of each is linear across the picture, so over a cell the front faces lie deepest at one of its corners.
    // A box shallow for its distance takes its farthest corner's.
    const bool shallow = farthest - nearest < ShallowShare * farthest;
    const Matrix4 toCube = glm::inverse(box);
    const Vector3 eye = MultiplyPoint(toCube, _view.position);
    const Vector3 across = glm::mat3(toCube) * _right / _scale.x, upward = glm::mat3(toCube) * _up / _scale.y;
    const Vector3 middle = glm::mat3(toCube) * _forward - across * (Columns / 2.0f) - upward * (_rows / 2.0f);
    std::array<Vector3, 3> inverses; // of the slabs' depths, at the cells' origin and along a column and a row
    int slabs = 0;
    for (int axis = 0; axis < 3; ++axis)
        if (std::abs(eye[axis]) > 1)
            inverses[slabs++] =
                Vector3(middle[axis], across[axis], upward[axis]) / (std::copysign(1.0f, eye[axis]) - eye[axis]);
    const auto entry = [&](float column, float row) {
        if (shallow) return farthest;
        float least = Infinity;
        for (int i = 0; i < slabs; ++i)
            least = std::min(least, inverses[i].x + inverses[i].y * column + inverses[i].z * row);
        // Past the outline, where the ray misses the box, as rounding may have it at a corner.
        return least > 0 ? std::min(1 / least, farthest) : farthest;
    };
    const int firstRow = std::max(static_cast<int>(std::floor(low.y)), 0);
    const int lastRow = std::min(static_cast<int>(std::ceil(high.y)), _rows) - 1;
    for (int row = firstRow; row <= lastRow; ++row) {
        // A cell lies inside when its corner farthest out of each edge does.
        float least = std::max(std::floor(low.x), 0.0f), most = std::min(std::ceil(high.x), float{Columns}) - 1;
        for (int i = 0; i < count && least <= most; ++i) {
            const float a = edges[i].x, b = edges[i].y;
            const float rest = b * static_cast<float>(b > 0 ? row : row + 1) + edges[i].z - Margin;
            if (a > 1e-6f)
                least = std::max(least, std::ceil(-rest / a));
            else if (a < -1e-6f)
                most = std::min(most, std::floor(-rest / a - 1));
            else if (rest < 0)
                most = -1;
        }
        if (least > most) continue;
        const auto y = static_cast<float>(row);
        // The entry along the cell's left side, once worked out for the cell before.
        std::optional<float> lower;
        for (int column = static_cast<int>(least); column <= static_cast<int>(most); ++column) {
            // Where a nearer solid lies already, the box can only lie behind it.
            float& depth = _depths[static_cast<std::size_t>(row * Columns + column)];
            if (depth <= nearest) {
                lower.reset();
                continue;
            }
            const auto x = static_cast<float>(column);
            if (!lower) lower = std::max(entry(x, y), entry(x, y + 1));
            const float upper = std::max(entry(x + 1, y), entry(x + 1, y + 1));
            depth = std::min(depth, std::max(*lower, upper));
            _nearest = std::min(_nearest, depth);
            lower = upper;
        }
        _any = true;
    }
}

bool Occlusion::Hides(const Matrix4& box) const {
    // Nearer than every solid's cells: the box's middle and its reach along the view.
    const Vector3 reach = glm::abs(Vector3(glm::transpose(glm::mat3(box)) * _forward));
    if (!_any || Dot(Vector3(box[3]) - _view.position, _forward) - reach.x - reach.y - reach.z < _nearest) return false;
    Vector2 low(Infinity), high(-Infinity);
    float nearest = Infinity;
    for (int i = 0; i < 8; ++i) {
        Vector3 cell;
        if (!Project(MultiplyPoint(box, CubeCorner(i)), cell)) return false;
        low = glm::min(low, Vector2(cell));
        high = glm::max(high, Vector2(cell));
        nearest = std::min(nearest, cell.z);
    }
    const int firstColumn = std::max(static_cast<int>(std::floor(low.x - Margin)), 0);
    const int lastColumn = std::min(static_cast<int>(std::floor(high.x + Margin)), Columns - 1);
    const int firstRow = std::max(static_cast<int>(std::floor(low.y - Margin)), 0);
    const int lastRow = std::min(static_cast<int>(std::floor(high.y + Margin)), _rows - 1);
    if (firstColumn > lastColumn || firstRow > lastRow) return false;
    const float behind = nearest * (1 - DepthMargin);
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = firstColumn; column <= lastColumn; ++column)
            if (_depths[static_cast<std::size_t>(row * Columns + column)] >= behind) return false;
    return true;
}

} // namespace Engine
