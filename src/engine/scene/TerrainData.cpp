/*
 * Keeps heights and layer weights row by row in flat arrays and samples them at vertices or
 * between them. A place is turned into grid units, then into a cell and one of its two triangles,
 * whose plane gives height and normal. Edits stamp their row with a growing version, by which
 * ChangedSince tells whether a range of rows is out of date.
 */
#include "engine/scene/TerrainData.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace Engine {

TerrainData::TerrainData(Rect area, int columns, int rows, std::vector<TerrainLayer> layers)
    : _area(area), _columns(columns), _rows(rows), _layers(std::move(layers)) {
    if (area.IsEmpty() || columns < 2 || rows < 2 || _layers.empty())
        throw std::invalid_argument("A terrain needs an area, two vertices each way and a layer");
    // There is one cell fewer than vertices: 11 columns over a width of 10 make cells 1 wide.
    _cellSize = area.Size() / Vector2(columns - 1, rows - 1);
    // The index just past the last vertex is the number of vertices.
    _heights.resize(Index(0, rows));
    _weights.resize(_heights.size() * _layers.size());
    for (std::size_t first = 0; first < _weights.size(); first += _layers.size())
        _weights[first] = 1;
    _rowVersions.resize(static_cast<std::size_t>(rows));
}

Bounds TerrainData::LocalBounds() const {
    return Bounds::FromMinMax({_area.x, _minHeight, _area.y}, {_area.XMax(), _maxHeight, _area.YMax()});
}

Vector3 TerrainData::Vertex(int column, int row) const {
    const Vector2 place = _area.Min() + _cellSize * Vector2(column, row);
    return {place.x, Height(column, row), place.y};
}

std::span<const float> TerrainData::Weights(int column, int row) const {
    // A vertex's weights lie side by side. With 10 columns and 3 layers, column 2 of row 1 is
    // vertex 12 and its weights start at 36.
    return std::span(_weights).subspan(Index(column, row) * _layers.size(), _layers.size());
}

Color TerrainData::VertexColor(int column, int row) const {
    const auto weights = Weights(column, row);
    Color mixed = Color::Clear;
    for (std::size_t layer = 0; layer < weights.size(); ++layer)
        mixed = mixed + _layers[layer].color * weights[layer];
    return mixed;
}

Vector2Int TerrainData::CellAt(float x, float z) const {
    const Vector2 grid = ToGrid(x, z);
    // On the far edge the floor is the last vertex, where no cell begins. With 5 columns that is
    // 4, which is brought back to cell 3.
    return {std::min(FloorToInt(grid.x), _columns - 2), std::min(FloorToInt(grid.y), _rows - 2)};
}

std::array<TerrainData::Triangle, 2> TerrainData::CellTriangles(int column, int row) const {
    const Vector3 least = Vertex(column, row);
    const Vector3 greatest = Vertex(column + 1, row + 1);
    return {Triangle{least, Vertex(column, row + 1), greatest}, Triangle{least, greatest, Vertex(column + 1, row)}};
}

float TerrainData::HeightAt(float x, float z) const {
    const auto [a, b, c] = TriangleAt(x, z);
    const Vector3 normal = Cross(b - a, c - a);
    // Clamped as in ToGrid, so a place outside takes the height at the edge and the slope is not
    // carried on.
    const float dx = Clamp(x, _area.x, _area.XMax()) - a.x;
    const float dz = Clamp(z, _area.y, _area.YMax()) - a.z;
    // Solves the plane through `a` for y. With a (0, 0, 0), b (0, 0, 1) and c (1, 2, 1) the normal
    // is (-2, 1, 0), so dx 0.5 gives height 1.
    return a.y - (normal.x * dx + normal.z * dz) / normal.y;
}

Vector3 TerrainData::NormalAt(float x, float z) const {
    const auto [a, b, c] = TriangleAt(x, z);
    return Normalized(Cross(b - a, c - a));
}

std::span<const float> TerrainData::WeightsAt(float x, float z) const {
    const Vector2 grid = ToGrid(x, z);
    return Weights(RoundToInt(grid.x), RoundToInt(grid.y));
}

void TerrainData::SetHeight(int column, int row, float height) {
    _heights[Index(column, row)] = height;
    // The limits only widen; lowering a peak does not shrink the bounds.
    _minHeight = std::min(_minHeight, height);
    _maxHeight = std::max(_maxHeight, height);
    _rowVersions[static_cast<std::size_t>(row)] = ++_version;
}

void TerrainData::SetWeights(int column, int row, std::span<const float> weights) {
    weights = weights.first(std::min(weights.size(), _layers.size()));
    const float total = std::accumulate(weights.begin(), weights.end(), 0.0f);
    const auto stored = std::span(_weights).subspan(Index(column, row) * _layers.size(), _layers.size());
    std::ranges::fill(stored, 0.0f);
    // With three layers, {1, 3} is stored as 0.25, 0.75 and 0.
    if (total > 0)
        std::ranges::transform(weights, stored.begin(), [total](float weight) { return weight / total; });
    else
        stored.front() = 1;
    _rowVersions[static_cast<std::size_t>(row)] = ++_version;
}

bool TerrainData::ChangedSince(std::uint64_t version, int firstRow, int lastRow) const {
    if (version == _version) return false;
    // Rows beyond the grid are cut off, so a caller may ask for a margin. If row 3 is edited at
    // version 5 it gets 6: asking since 5 is true for rows 2 to 4 and false for 0 to 2.
    for (int row = std::max(firstRow, 0); row <= std::min(lastRow, _rows - 1); ++row)
        if (_rowVersions[static_cast<std::size_t>(row)] > version) return true;
    return false;
}

Vector2 TerrainData::ToGrid(float x, float z) const {
    return glm::clamp((Vector2(x, z) - _area.Min()) / _cellSize, Vector2(0), Vector2(_columns - 1, _rows - 1));
}

TerrainData::Triangle TerrainData::TriangleAt(float x, float z) const {
    const Vector2Int cell = CellAt(x, z);
    const Vector2 within = ToGrid(x, z) - Vector2(cell);
    // The diagonal is where both parts are equal. The order must match CellTriangles, whose first
    // triangle is the one on the side of greater z.
    return CellTriangles(cell.x, cell.y)[within.y >= within.x ? 0 : 1];
}

} // namespace Engine
