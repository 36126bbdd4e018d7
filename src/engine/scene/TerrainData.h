#pragma once

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Engine {

/// One kind of ground, such as grass or snow.
struct TerrainLayer {
    std::string name;
    Color color;
};

/// A grid of heights with a weight for each layer at every vertex. Columns run along x and rows along z.
/// Coordinates are relative to the terrain's node. Outside the area, samples take the value at the nearest edge.
class TerrainData {
public:
    using Triangle = std::array<Vector3, 3>;

    /// Flat, at height 0, and wholly of the first layer. The y of `area` is z. `columns` and `rows` count vertices.
    /// Throws std::invalid_argument for an empty area, fewer than two vertices either way, or no layer.
    TerrainData(Rect area, int columns, int rows, std::vector<TerrainLayer> layers);

    const Rect& Area() const { return _area; }
    int Columns() const { return _columns; }
    int Rows() const { return _rows; }
    Vector2 CellSize() const { return _cellSize; }
    const std::vector<TerrainLayer>& Layers() const { return _layers; }
    int LayerCount() const { return static_cast<int>(_layers.size()); }
    /// Holds every height that the terrain has had.
    Bounds LocalBounds() const;

    float Height(int column, int row) const { return _heights[Index(column, row)]; }
    Vector3 Vertex(int column, int row) const;
    /// One for each layer; they sum to 1.
    std::span<const float> Weights(int column, int row) const;
    /// The layers' colours, mixed by their weights.
    Color VertexColor(int column, int row) const;
    /// The (column, row) of the least corner of the cell under a place.
    Vector2Int CellAt(float x, float z) const;
    /// A cell is split from its least corner to its greatest. Cross(b - a, c - a) points up.
    std::array<Triangle, 2> CellTriangles(int column, int row) const;

    /// These two follow the cells' triangles exactly, as drawing and collision do.
    float HeightAt(float x, float z) const;
    Vector3 NormalAt(float x, float z) const;
    /// The weights of the nearest vertex.
    std::span<const float> WeightsAt(float x, float z) const;

    void SetHeight(int column, int row, float height);
    /// Scales the weights to sum to 1; layers beyond the span get none. All zero means the first layer.
    void SetWeights(int column, int row, std::span<const float> weights);

    /// Grows with every edit.
    std::uint64_t Version() const { return _version; }
    /// Whether any row from `firstRow` to `lastRow` has been edited since Version() returned `version`.
    bool ChangedSince(std::uint64_t version, int firstRow, int lastRow) const;

private:
    std::size_t Index(int column, int row) const { return static_cast<std::size_t>(row * _columns + column); }
    Vector2 ToGrid(float x, float z) const;
    Triangle TriangleAt(float x, float z) const;

    Rect _area;
    int _columns;
    int _rows;
    Vector2 _cellSize;
    std::vector<TerrainLayer> _layers;
    std::vector<float> _heights;
    std::vector<float> _weights;
    float _minHeight = 0;
    float _maxHeight = 0;
    std::uint64_t _version = 0;
    std::vector<std::uint64_t> _rowVersions;
};

} // namespace Engine
