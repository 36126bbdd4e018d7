#include "engine/render/TerrainRenderer.h"

#include "engine/core/Time.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Terrain.h"

#include <algorithm>
#include <array>
#include <bit>

namespace Engine {
namespace {

REGISTER_COMPONENT(TerrainRenderer);

constexpr int ChunkCells = 8;
/// A chunk's faces fall into this many parts along each side, each left out of a draw where it lies beside the view,
/// as the rasteriser shades every vertex submitted, seen or not, though it drops the triangles beside the view
/// cheaply, and drawn without the shadow map where no shadow may fall on it.
constexpr int PartsPerSide = 8;
static_assert(PartsPerSide * PartsPerSide <= 64, "a bit for each part");
/// The largest face, as a share of its distance. Faces may be longer along z, the way the game looks.
constexpr Vector2 FaceSizePerDistance{0.045f, 0.13f};
constexpr int MaxStep = 8;
/// Rows of chunks merged into one draw.
constexpr int RowsMerged = 4;
/// After which a band's merged mesh, or a chunk's lists, out of view, are let go.
constexpr std::int64_t FramesUnused = 120;

/// -1..1, fixed for a face.
float FaceNoise(Vector2Int cell, std::uint32_t variety) {
    std::uint32_t hash = static_cast<std::uint32_t>(cell.x) * 73856093u ^
                         static_cast<std::uint32_t>(cell.y) * 19349663u ^ variety * 83492791u;
    hash = (hash ^ hash >> 13) * 0x5bd1e995u;
    return static_cast<float>(hash >> 16) / 32767.5f - 1;
}

} // namespace

void TerrainRenderer::SetData(std::shared_ptr<const TerrainData> data) {
    _data = std::move(data);
    _chunks.clear();
    _merged.clear();
}

void TerrainRenderer::OnCreate() {
    auto* terrain = GetNode().Get<Terrain>();
    if (!terrain) return;
    terrain->OnDataReplaced.Subscribe(this, &TerrainRenderer::ShowOwnTerrain);
    ShowOwnTerrain();
}

void TerrainRenderer::ShowOwnTerrain() {
    SetData(GetNode().Require<Terrain>().Data());
}

Bounds TerrainRenderer::LocalBounds() const {
    return _data ? _data->LocalBounds() : Bounds{};
}

void TerrainRenderer::Describe(Fields& f) {
    Renderer::Describe(f);
    f("jitter", jitter);
    f("blendLayers", blendLayers);
}

void TerrainRenderer::Submit(DrawList& list) {
    if (!_data) return;
    if (_chunks.empty()) {
        const Vector2Int end{_data->Columns() - 1, _data->Rows() - 1};
        _chunkColumns = (end.x + ChunkCells - 1) / ChunkCells;
        for (int row = 0; row < end.y; row += ChunkCells)
            for (int column = 0; column < end.x; column += ChunkCells) {
                Chunk& chunk =
                    _chunks.emplace_back(Vector2Int(column, row), glm::min(Vector2Int(column, row) + ChunkCells, end));
                chunk.mesh.name = "terrain";
                Measure(chunk);
            }
        _seenVersion = _data->Version();
    }

    // Every chunk's step first: where a chunk needs skirts depends on its neighbours', in view or not.
    const bool edited = _seenVersion != _data->Version();
    const Matrix4& toWorld = GetNode().LocalToWorld();
    _steps.resize(_chunks.size());
    for (std::size_t i = 0; i < _chunks.size(); ++i) {
        Chunk& chunk = _chunks[i];
        if (edited && _data->ChangedSince(_seenVersion, chunk.first.y, chunk.last.y)) Measure(chunk);
        // What the fog hides can take larger faces.
        const Bounds bounds = chunk.bounds.Transformed(toWorld);
        const float clearness = material.fog ? std::max(list.Clearness(bounds), 1.0f / MaxStep) : 1;
        _steps[i] = StepAt(std::sqrt(bounds.SqrDistance(list.GetView().position)) / clearness);
    }
    const std::size_t bands = (_chunks.size() / _chunkColumns + RowsMerged - 1) / RowsMerged;
    _merged.resize(2 * bands);
    _wanted.resize(2 * bands);
    for (ChunkList& wanted : _wanted)
        wanted.clear();
    const std::int64_t frame = Time::FrameCount();
    // A part of a chunk in view is left out only where it lies beside the view or behind the eye. The list may end
    // its view where the fog turns solid, but a chunk across that line hides the sky with the whole of its ground.
    View unending = list.GetView();
    unending.farClip = std::max(unending.farClip, 1e6f);
    const ViewVolume beside(unending);
    for (std::size_t i = 0; i < _chunks.size(); ++i) {
        Chunk& chunk = _chunks[i];
        const Bounds bounds = chunk.bounds.Transformed(toWorld);
        if (!list.Matters(bounds, castShadows)) {
            // A flight leaves most chunks behind for good: one that comes back into view is built again.
            if (chunk.used < frame - FramesUnused && chunk.step != Vector2Int(0)) {
                chunk.step = Vector2Int(0);
                chunk.mesh.Clear();
                chunk.mesh.ShrinkToFit();
                chunk.parts = {};
            }
            continue;
        }
        chunk.used = frame;
        const std::uint8_t skirts = SkirtsOf(i);
        const bool stale = std::exchange(chunk.step, _steps[i]) != _steps[i];
        if (std::exchange(chunk.skirts, skirts) != skirts || stale) Build(chunk);
        // Most chunks in view lie wholly inside it, and need no test of their parts.
        const bool whole = castShadows || beside.Contains(bounds);
        std::uint64_t parts = 0;
        for (std::size_t part = 0; part < chunk.parts.size(); ++part)
            if (whole || beside.Intersects(chunk.parts[part].bounds.Transformed(toWorld)))
                parts |= std::uint64_t{1} << part;
        if (parts == 0) continue;
        const std::size_t band = i / _chunkColumns / RowsMerged;
        const bool inReach = receiveShadows && list.InShadowReach(bounds);
        // Only the parts that a shadow may fall on look into the shadow map; ground that casts shadows itself takes
        // them wherever they reach.
        const std::uint64_t shadowed = !inReach ? 0 : castShadows ? parts : ShadowedParts(list, chunk, parts, toWorld);
        if (shadowed != 0) _wanted[2 * band].push_back({i, chunk.builds, shadowed});
        if (parts & ~shadowed)
            _wanted[2 * band + 1].push_back({i, chunk.builds, static_cast<std::uint64_t>(parts & ~shadowed)});
    }
    _seenVersion = _data->Version();

    const bool receives = list.options.receiveShadows;
    for (std::size_t band = 0; band < bands; ++band) {
        // A second view in the same frame that sees other chunks draws them one by one, rather than merge twice: each
        // whole chunk once, with shadows if any of its parts takes them.
        const bool again = std::ranges::any_of(std::array{2 * band, 2 * band + 1}, [&](std::size_t group) {
            return !_wanted[group].empty() && _merged[group].chunks != _wanted[group] && _merged[group].merged == frame;
        });
        for (std::size_t group = 2 * band; group < 2 * band + 2; ++group) {
            Merged& merged = _merged[group];
            const ChunkList& wanted = _wanted[group];
            if (wanted.empty()) {
                if (merged.used < frame - FramesUnused && !merged.chunks.empty()) merged = {};
                continue;
            }
            merged.used = frame;
            list.options.receiveShadows = receives && group % 2 == 0;
            if (again) {
                for (const Seen& seen : wanted)
                    if (group % 2 == 0 || std::ranges::none_of(_wanted[group - 1], [&](const Seen& shadowed) {
                            return shadowed.chunk == seen.chunk;
                        }))
                        list.Add(_chunks[seen.chunk].mesh, toWorld, material);
                continue;
            }
            if (merged.chunks != wanted) {
                merged.chunks = wanted;
                merged.merged = frame;
                Merge(merged);
            }
            list.Add(merged.mesh, toWorld, material);
        }
    }
    list.options.receiveShadows = receives;
}

std::uint64_t TerrainRenderer::ShadowedParts(const DrawList& list, const Chunk& chunk, std::uint64_t parts,
                                             const Matrix4& toWorld) {
    _partBoxes.clear();
    for (std::size_t part = 0; part < chunk.parts.size(); ++part)
        if (parts >> part & 1) _partBoxes.push_back(chunk.parts[part].bounds.Transformed(toWorld));
    const std::uint64_t falls = list.ShadowFallsOn(chunk.bounds.Transformed(toWorld), _partBoxes);
    std::uint64_t shadowed = 0;
    std::size_t box = 0;
    for (std::size_t part = 0; part < chunk.parts.size(); ++part)
        if (parts >> part & 1 && falls >> box++ & 1) shadowed |= std::uint64_t{1} << part;
    return shadowed;
}

void TerrainRenderer::Merge(Merged& merged) const {
    Mesh& mesh = merged.mesh;
    mesh.Clear();
    mesh.name = "terrain";
    // Drawing reads it alone, and only to upload it; the chunks keep what a merge needs again.
    mesh.releasedOnUpload = true;
    for (const Seen& seen : merged.chunks) {
        const Chunk& chunk = _chunks[seen.chunk];
        const Mesh& source = chunk.mesh;
        std::uint32_t vertexBegin = 0, indexBegin = 0;
        for (std::size_t part = 0; part < chunk.parts.size(); ++part) {
            const std::uint32_t vertexEnd = chunk.parts[part].vertexEnd;
            const std::uint32_t indexEnd = chunk.parts[part].indexEnd;
            if (seen.parts >> part & 1) {
                // The part's indices point only at its own vertices.
                const auto shift = static_cast<std::uint32_t>(mesh.positions.size()) - vertexBegin;
                mesh.positions.insert(mesh.positions.end(), source.positions.begin() + vertexBegin,
                                      source.positions.begin() + vertexEnd);
                mesh.normals.insert(mesh.normals.end(), source.normals.begin() + vertexBegin,
                                    source.normals.begin() + vertexEnd);
                mesh.colors.insert(mesh.colors.end(), source.colors.begin() + vertexBegin,
                                   source.colors.begin() + vertexEnd);
                for (std::uint32_t index = indexBegin; index < indexEnd; ++index)
                    mesh.indices.push_back(source.indices[index] + shift);
            }
            vertexBegin = vertexEnd;
            indexBegin = indexEnd;
        }
    }
    mesh.MarkChanged();
    // The draw keeps the box of its whole chunks, which it is sorted and lit by, as when every part was in it.
    Vector3 min(Infinity), max(-Infinity);
    for (const Seen& seen : merged.chunks) {
        const Bounds& whole = _chunks[seen.chunk].mesh.bounds;
        min = glm::min(min, whole.Min());
        max = glm::max(max, whole.Max());
    }
    mesh.bounds = Bounds::FromMinMax(min, max);
}

std::uint8_t TerrainRenderer::SkirtsOf(std::size_t chunk) const {
    const Vector2Int step = _steps[chunk];
    if (step == Vector2Int(1)) return 0;
    const auto columns = static_cast<std::size_t>(_chunkColumns);
    const std::size_t column = chunk % columns;
    // Along a row the step in x tells the vertices, along a column the step in z.
    const auto finer = [&](bool exists, std::size_t neighbour, int axis) {
        return !exists || _steps[neighbour][axis] < step[axis];
    };
    std::uint8_t skirts = 0;
    if (finer(chunk >= columns, chunk - columns, 0)) skirts |= LeastRow;
    if (finer(column + 1 < columns, chunk + 1, 1)) skirts |= GreatestColumn;
    if (finer(chunk + columns < _chunks.size(), chunk + columns, 0)) skirts |= GreatestRow;
    if (finer(column > 0, chunk - 1, 1)) skirts |= LeastColumn;
    return skirts;
}

std::size_t TerrainRenderer::KeptVertices() const {
    std::size_t vertices = 0;
    for (const Chunk& chunk : _chunks)
        vertices += chunk.mesh.positions.size();
    return vertices;
}

void TerrainRenderer::Measure(Chunk& chunk) const {
    chunk.step = Vector2Int(0);
    Vector3 min(Infinity), max(-Infinity);
    for (int row = chunk.first.y; row <= chunk.last.y; ++row)
        for (int column = chunk.first.x; column <= chunk.last.x; ++column) {
            const Vector3 vertex = _data->Vertex(column, row);
            min = glm::min(min, vertex);
            max = glm::max(max, vertex);
        }
    chunk.bounds = Bounds::FromMinMax(min, max);
}

Vector2Int TerrainRenderer::StepAt(float distance) const {
    const glm::uvec2 cells = glm::clamp(distance * FaceSizePerDistance / _data->CellSize(), 1.0f, float{MaxStep});
    return Vector2Int(std::bit_floor(cells.x), std::bit_floor(cells.y));
}

void TerrainRenderer::Build(Chunk& chunk) const {
    ++chunk.builds;
    Mesh& mesh = chunk.mesh;
    mesh.Clear();
    chunk.parts.clear();
    // The parts split each side at whole faces, as evenly as those go.
    const Vector2Int faces = (chunk.last - chunk.first + chunk.step - 1) / chunk.step;
    const auto split = [&](int part) {
        return glm::min(chunk.first + faces * part / PartsPerSide * chunk.step, chunk.last);
    };
    for (int row = 0; row < PartsPerSide; ++row)
        for (int column = 0; column < PartsPerSide; ++column) {
            const Vector2Int from{split(column).x, split(row).y}, to{split(column + 1).x, split(row + 1).y};
            if (from.x >= to.x || from.y >= to.y) continue;
            const auto vertexBegin = static_cast<std::ptrdiff_t>(mesh.positions.size());
            AddFaces(chunk, from, to);
            Vector3 min(Infinity), max(-Infinity);
            for (auto vertex = mesh.positions.begin() + vertexBegin; vertex != mesh.positions.end(); ++vertex) {
                min = glm::min(min, *vertex);
                max = glm::max(max, *vertex);
            }
            chunk.parts.push_back({Bounds::FromMinMax(min, max), static_cast<std::uint32_t>(mesh.positions.size()),
                                   static_cast<std::uint32_t>(mesh.indices.size())});
        }
    // A chunk is rebuilt only when its detail changes, so the room left by the lists' growth would stay unused.
    mesh.ShrinkToFit();
    mesh.MarkChanged();
}

void TerrainRenderer::AddFaces(Chunk& chunk, Vector2Int from, Vector2Int to) const {
    Mesh& mesh = chunk.mesh;
    for (int row = from.y; row < to.y; row += chunk.step.y)
        for (int column = from.x; column < to.x; column += chunk.step.x) {
            const Vector2Int least{column, row};
            const Vector2Int greatest = glm::min(least + chunk.step, chunk.last);
            const Vector2Int ahead{least.x, greatest.y}, aside{greatest.x, least.y};
            AddFace(mesh, {least, ahead, greatest}, 0);
            AddFace(mesh, {least, greatest, aside}, 1);
            // A crack shows only as the side of the farther chunk, which is the coarser.
            if ((chunk.skirts & LeastRow) && least.y == chunk.first.y) AddSkirt(mesh, least, aside);
            if ((chunk.skirts & GreatestColumn) && greatest.x == chunk.last.x) AddSkirt(mesh, aside, greatest);
            if ((chunk.skirts & GreatestRow) && greatest.y == chunk.last.y) AddSkirt(mesh, greatest, ahead);
            if ((chunk.skirts & LeastColumn) && least.x == chunk.first.x) AddSkirt(mesh, ahead, least);
        }
}

int TerrainRenderer::LayerAt(Vector2Int vertex) const {
    const std::span<const float> weights = _data->Weights(vertex.x, vertex.y);
    return static_cast<int>(std::ranges::max_element(weights) - weights.begin());
}

Color TerrainRenderer::ColorAt(Vector2Int vertex) const {
    return blendLayers ? _data->VertexColor(vertex.x, vertex.y) : _data->Layers()[LayerAt(vertex)].color;
}

Vector3 TerrainRenderer::BorderBetween(Vector2Int from, Vector2Int to) const {
    const auto lead = [this, first = LayerAt(from), second = LayerAt(to)](Vector2Int vertex) {
        const std::span<const float> weights = _data->Weights(vertex.x, vertex.y);
        return weights[first] - weights[second];
    };
    return Lerp(_data->Vertex(from.x, from.y), _data->Vertex(to.x, to.y), InverseLerp(lead(from), lead(to), 0));
}

void TerrainRenderer::AddFace(Mesh& mesh, std::array<Vector2Int, 3> corners, std::uint32_t variety) const {
    const float brightness = 1 + jitter * FaceNoise(corners[0], variety);
    // Turn the face until its first corner is the one, if any, whose layer differs from both others'.
    for (int turns = 0; turns < 2 && LayerAt(corners[1]) != LayerAt(corners[2]); ++turns)
        std::ranges::rotate(corners, corners.begin() + 1);

    std::array<Vector3, 3> at;
    std::ranges::transform(corners, at.begin(),
                           [this](Vector2Int corner) { return _data->Vertex(corner.x, corner.y); });
    const Vector3 normal = glm::normalize(Cross(at[1] - at[0], at[2] - at[0]));
    const auto add = [&](Vector3 position, int colorCorner) {
        mesh.positions.push_back(position);
        mesh.normals.push_back(normal);
        mesh.colors.push_back((ColorAt(corners[colorCorner]) * brightness).WithAlpha(1));
    };

    const auto first = static_cast<std::uint32_t>(mesh.positions.size());
    if (!blendLayers && LayerAt(corners[1]) != LayerAt(corners[2])) {
        // Three layers meet: each corner gets a piece.
        std::array<Vector3, 3> borders;
        for (int i = 0; i < 3; ++i)
            borders[i] = BorderBetween(corners[i], corners[(i + 1) % 3]);
        const Vector3 middle = (borders[0] + borders[1] + borders[2]) / 3.0f;
        for (int i = 0; i < 3; ++i) {
            for (const Vector3& position : {at[i], borders[i], middle, borders[(i + 2) % 3]})
                add(position, i);
            const std::uint32_t piece = first + 4 * i;
            mesh.AddQuadIndices(piece, piece + 1, piece + 2, piece + 3);
        }
        return;
    }
    mesh.indices.insert(mesh.indices.end(), {first, first + 1, first + 2});
    add(at[0], 0);
    if (!blendLayers && LayerAt(corners[0]) != LayerAt(corners[1])) {
        const Vector3 start = BorderBetween(corners[0], corners[1]), end = BorderBetween(corners[0], corners[2]);
        add(start, 0);
        add(end, 0);
        add(end, 2);
        add(start, 1);
        mesh.AddQuadIndices(first + 3, first + 4, first + 5, first + 6);
    }
    add(at[1], 1);
    add(at[2], 2);
}

/// A wall that hangs from a chunk's edge and fills the crack to a neighbour with faces of another size.
void TerrainRenderer::AddSkirt(Mesh& mesh, Vector2Int from, Vector2Int to) const {
    const Vector3 start = _data->Vertex(from.x, from.y), end = _data->Vertex(to.x, to.y);
    const Vector3 drop = Axis::Down * Distance(start, end);
    const Color startColor = ColorAt(from), endColor = ColorAt(to);
    const auto first = static_cast<std::uint32_t>(mesh.positions.size());
    mesh.positions.insert(mesh.positions.end(), {start, end, end + drop, start + drop});
    mesh.colors.insert(mesh.colors.end(), {startColor, endColor, endColor, startColor});
    mesh.normals.insert(mesh.normals.end(), 4, Vector3(mesh.normals.back()));
    mesh.AddQuadIndices(first, first + 1, first + 2, first + 3);
}

} // namespace Engine
