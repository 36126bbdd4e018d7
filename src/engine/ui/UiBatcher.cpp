/*
 * Gathers the quads of canvas items into few draw calls. An item's mesh is cut into runs of one
 * paint, texture and opacity; each run is placed on the sheet, dropped if it is out of sight, and
 * added to a batch that can take it without changing what covers what. Vertices share one list
 * while each batch keeps its own indices, so `Flush` uploads once, draws batch by batch and
 * empties both. Batches hold bare texture pointers, so the textures must live until then.
 */
#include "engine/ui/UiBatcher.h"

#include "engine/platform/Screen.h"
#include "engine/render/Gpu.h"
#include "engine/render/Overlay.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/Shader.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/text/Fonts.h"
#include "engine/ui/text/GlyphAtlas.h"

#include <algorithm>
#include <ranges>

namespace Engine {
namespace {

std::uint32_t Packed(const Color& color, float greyness, float alpha) {
    const float grey = color.Grayscale();
    // At a greyness of 1 only the colour's brightness is left. The alphas multiply, so 0.5 drawn
    // at 0.5 packs as 0.25.
    return Lerp(color, {grey, grey, grey}, greyness).WithAlpha(color.a * alpha).ToRgba8();
}

/// Where a graphic's points land on the sheet, press feedback included.
struct Placement {
    // `right` and `up` are the steps on the sheet for one unit of the graphic's x and y, rotation
    // and scale included. The shift is added after the scale and is not scaled itself.
    Vector2 right, up, origin;

    Placement(const CanvasScope& scope, const Matrix4& toSheet)
        : right(Vector2(toSheet[0]) * scope.drawScale), up(Vector2(toSheet[1]) * scope.drawScale),
          origin(Vector2(toSheet[3]) * scope.drawScale + scope.drawShift) {}

    Vector2 operator()(Vector2 point) const { return origin + right * point.x + up * point.y; }
};

/// How many pixels the whole of a picture quad's texture would cover, across its width and its height: the length of
/// each side of the quad over the span of the texture that it shows.
Vector2 TextureAcross(const UiQuad& quad, const std::array<Vector2, 4>& corners) {
    Vector2 across(0);
    // Corners 1 and 3 are the two neighbours of corner 0. A side 50 pixels long that shows a
    // quarter of the texture gives 200. Where a side spans none of the texture along an axis it
    // counts as 0, which avoids a division by zero and leaves that axis to the other side.
    for (const int side : {1, 3}) {
        const Vector2 uv = glm::abs(quad.corners[side].uv - quad.corners[0].uv);
        const float length = Length(corners[side] - corners[0]);
        across = glm::max(across, Vector2(uv.x > 1e-6f ? length / uv.x : 0, uv.y > 1e-6f ? length / uv.y : 0));
    }
    return across;
}

void SetScissor(const std::optional<Rect>& clip) {
    Gl::SetEnabled(GL_SCISSOR_TEST, clip.has_value());
    if (!clip) return;
    // The edges are rounded first and subtracted afterwards, so that neighbouring clips meet
    // without a gap: 10.4 to 20.6 becomes 10 to 21, a size of 11. A clip turned inside out gets
    // size 0, because `glScissor` rejects negative sizes.
    const Vector2Int corner = glm::round(clip->Min());
    const Vector2Int size = glm::max(Vector2Int(glm::round(clip->Max())) - corner, 0);
    glScissor(corner.x, corner.y, size.x, size.y);
}

/// Whether a quad of the item paints whole flat colours, as `AddRun` packs them: a colour keeps a whole alpha only
/// from a whole one.
bool PaintsWholeColours(const CanvasItem& item, const UiQuad& quad) {
    return item.scope.alpha >= 1 && item.graphic->Alpha() >= 1 && quad.paint == UiPaint::Flat &&
           std::ranges::none_of(quad.corners, [](const UiVertex& corner) { return corner.color.a < 1; });
}

} // namespace

struct UiBatcher::Programs {
    Programs() {
        // The vertex array remembers these attributes and their buffer, so a draw has only to bind
        // it. The numbers and types must agree with both `Vertex` and the inputs of the `ui`
        // shader.
        glBindVertexArray(layout);
        glBindBuffer(GL_ARRAY_BUFFER, vertices);
        Gl::Attribute(0, 2, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, position));
        Gl::Attribute(1, 4, GL_UNSIGNED_BYTE, sizeof(Vertex), offsetof(Vertex, color));
        Gl::Attribute(2, 2, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, uv));
        Gl::Attribute(3, 4, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, shape));
        Gl::Attribute(4, 3, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, trim));
        Gl::Attribute(5, 4, GL_UNSIGNED_BYTE, sizeof(Vertex), offsetof(Vertex, outlineColor));
        Gl::Attribute(6, 3, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, uv1));
        Gl::Shader& glyphs = For(UiPaint::Glyph);
        glyphs.Use();
        // Turns a distance in texture coordinates into one in field values: the field changes by
        // 0.5 over `Spread` pixels, and a whole page is `PageSize` pixels across.
        glyphs.Set("uFieldPerUv", 0.5f * GlyphAtlas::PageSize / GlyphField::Spread);
    }

    Gl::Shader& For(UiPaint paint) { return shaders.at(static_cast<std::size_t>(paint)); }

    /// The paints foreseen on a sheet in the world, with the depth test (at 1) and without (at 0).
    std::array<std::uint32_t, 2> foreseenInWorld{};
    // `For` uses the paint's value as the index, so these must stand in the order of `UiPaint`.
    std::array<Gl::Shader, 4> shaders{Gl::Shader("ui", "#define FLAT\n"), Gl::Shader("ui", "#define SHAPE\n"),
                                      Gl::Shader("ui", "#define PICTURE\n"), Gl::Shader("ui", "#define GLYPH\n")};
    Gl::VertexArray layout;
    Gl::Buffer vertices;
    Gl::Buffer indices;
};

std::size_t UiBatcher::DrawForeseenInWorld(Gpu& gpu, bool depthTest, std::size_t count) {
    auto& programs = gpu.Resource<Programs>();
    std::uint32_t& foreseen = programs.foreseenInWorld.at(depthTest ? 1 : 0);
    std::size_t drawn = 0;
    for (std::size_t paint = 0; paint < programs.shaders.size() && drawn < count; ++paint) {
        // One bit for each paint already drawn. With 0b0101 and a count of 1, paint 0 is skipped,
        // paint 1 is drawn and 0b0111 remains; the next call goes on from there.
        if (foreseen >> paint & 1) continue;
        foreseen |= 1u << paint;
        // The setup waits for the first paint that is due, so a call with nothing left to do
        // changes no graphics state.
        if (drawn++ == 0) {
            glBindVertexArray(programs.layout);
            // All three corners are zero, so the triangle has no area and leaves no pixel, though
            // the program is used in a real draw.
            const std::array<Vertex, 3> speck{};
            Gl::Upload(GL_ARRAY_BUFFER, programs.vertices, speck);
            Gl::Upload(GL_ELEMENT_ARRAY_BUFFER, programs.indices, std::array<std::uint32_t, 3>{0, 1, 2});
            Gl::SetEnabled(GL_DEPTH_TEST, depthTest);
        }
        // Text samples its atlas, whose pages are all alike.
        if (const Texture* page = GetSystem<GlyphAtlas>().Find(U'0').page;
            page && static_cast<UiPaint>(paint) == UiPaint::Glyph)
            gpu.Bind(*page);
        programs.shaders[paint].Use();
        glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
    }
    if (drawn > 0) glBindVertexArray(0);
    return drawn;
}

void UiBatcher::Add(const CanvasItem& item, const Matrix4& toSheet, const std::optional<Rect>& visible) {
    if (!item.IsDrawn()) return;
    std::span<const UiQuad> quads = item.graphic->GetMesh().quads;
    while (!quads.empty()) {
        const auto differs = [&](const UiQuad& quad) {
            return quad.paint != quads[0].paint || quad.texture != quads[0].texture ||
                   PaintsWholeColours(item, quad) != PaintsWholeColours(item, quads[0]);
        };
        // The first quad never differs from itself, so a run has at least one quad and the loop
        // ends. A text whose letters share an atlas page, followed by one sprite, makes two runs.
        const auto length = static_cast<std::size_t>(std::ranges::find_if(quads, differs) - quads.begin());
        AddRun(quads.first(length), item, toSheet, visible);
        quads = quads.subspan(length);
    }
}

void UiBatcher::AddRun(std::span<const UiQuad> quads, const CanvasItem& item, const Matrix4& toSheet,
                       const std::optional<Rect>& visible) {
    const CanvasScope& scope = item.scope;
    const Placement place(scope, toSheet);
    const float alpha = scope.alpha * item.graphic->Alpha();
    const float greyness = item.graphic->Greyscale();

    // Marks where the run begins, so that its vertices can be taken back if it proves to be out of
    // sight.
    const auto first = static_cast<std::uint32_t>(_vertices.size());
    Vector2 low(Infinity);
    Vector2 high(-Infinity);
    Vector2 drawnAcross(0);
    for (const UiQuad& quad : quads) {
        Vector4 shape = quad.shape;
        // Greying the vertex colour reaches only the tint; the picture's own pixels need the
        // greyness passed along in the shape.
        if (quad.paint == UiPaint::Picture) shape.x = std::max(shape.x, greyness);
        const std::uint32_t outline = Packed(quad.outlineColor, greyness, alpha);
        std::array<Vector2, 4> corners{};
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const UiVertex& corner = quad.corners[i];
            const Vector2 position = place(corner.position);
            // A backing fades by the square: at an alpha of 0.5 it is drawn at 0.25, so it shows
            // less through the half-clear letter on top of it.
            const std::uint32_t color = Packed(corner.color, greyness, quad.isBacking ? alpha * alpha : alpha);
            _vertices.push_back({position, color, corner.uv, shape, quad.trim, outline, corner.uv1});
            low = glm::min(low, position);
            high = glm::max(high, position);
            corners[i] = position;
        }
        if (_onScreen && quad.paint == UiPaint::Picture && quad.texture)
            drawnAcross = glm::max(drawnAcross, TextureAcross(quad, corners));
    }
    const Rect area = Rect::FromMinMax(low, high);
    // A run must touch both the visible part and its clip. With no clip the second test repeats
    // the first, and with no `visible` nothing is dropped.
    if (visible && !(area.Overlaps(*visible) && area.Overlaps(scope.clip.value_or(*visible)))) {
        _vertices.resize(first);
        return;
    }
    // Without `visible` the clip is not handed on either, and the batch is drawn with no scissor.
    Batch& batch =
        BatchFor(quads.front(), PaintsWholeColours(item, quads.front()), visible ? scope.clip : std::nullopt, area);
    batch.areas.push_back(area);
    batch.drawnAcross = glm::max(batch.drawnAcross, drawnAcross);
    // Each quad has four vertices in a row and becomes two triangles: one that starts at 8 adds 8,
    // 9, 10 and 8, 10, 11. The numbers count from the start of the shared list, so vertices must
    // not be moved once a batch refers to them.
    for (std::uint32_t at = first; at < _vertices.size(); at += 4) {
        batch.indices.insert(batch.indices.end(), {at, at + 1, at + 2, at, at + 2, at + 3});
    }
}

void UiBatcher::AddCovered(const CanvasItem& item, const Matrix4& toSheet, std::vector<Rect>& covered) {
    if (!item.IsDrawn()) return;
    const Placement place(item.scope, toSheet);
    for (const UiQuad& quad : item.graphic->GetMesh().quads) {
        if (!PaintsWholeColours(item, quad)) continue;
        // Bottom left, top left, top right, bottom right: upright when the sides keep to the axes.
        std::array<Vector2, 4> at{};
        for (std::size_t i = 0; i < at.size(); ++i)
            at[i] = place(quad.corners[i].position);
        // A turned quad is smaller than its bounds and would claim corners that it does not cover,
        // so only exactly upright ones count.
        if (at[0].x != at[1].x || at[2].x != at[3].x || at[0].y != at[3].y || at[1].y != at[2].y) continue;
        // Opposite corners are sorted because a mirrored graphic has them the other way round.
        Vector2 low = glm::min(at[0], at[2]), high = glm::max(at[0], at[2]);
        if (item.scope.clip) {
            low = glm::max(low, item.scope.clip->Min());
            high = glm::min(high, item.scope.clip->Max());
        }
        // A quad that lies wholly outside its clip ends with low beyond high and covers nothing.
        if (low.x < high.x && low.y < high.y) covered.push_back(Rect::FromMinMax(low, high));
    }
}

UiBatcher::Batch& UiBatcher::BatchFor(const UiQuad& quad, bool opaque, const std::optional<Rect>& clip,
                                      const Rect& area) {
    // Goes back from the newest batch. Joining an older one draws the run beneath all the batches
    // passed over, so the search stops at one that overlaps it. With a batch of panels and then
    // one of texts, a further panel clear of the texts joins the first; one that overlaps a text
    // starts a third. The match is tested before the overlap, because within a batch the quads
    // keep their order anyway.
    for (auto batch = _batches.rbegin(); batch != _batches.rend(); ++batch) {
        if (batch->paint == quad.paint && batch->texture == quad.texture && batch->opaque == opaque &&
            batch->clip == clip)
            return *batch;
        if (std::ranges::any_of(batch->areas, [&](const Rect& other) { return other.Overlaps(area); })) break;
    }
    return _batches.emplace_back(Batch{.paint = quad.paint, .texture = quad.texture, .opaque = opaque, .clip = clip});
}

void UiBatcher::Flush(Gpu& gpu, const Matrix4& sheetToClip) {
    // No batches means no vertices either, as a run out of sight has taken its own back.
    if (_batches.empty()) return;
    std::vector<std::uint32_t> indices;
    for (const Batch& batch : _batches)
        indices.insert(indices.end(), batch.indices.begin(), batch.indices.end());
    auto& programs = gpu.Resource<Programs>();
    // Bound before the uploads, since the binding of the index buffer is stored in the vertex
    // array.
    glBindVertexArray(programs.layout);
    Gl::Upload(GL_ARRAY_BUFFER, programs.vertices, _vertices);
    Gl::Upload(GL_ELEMENT_ARRAY_BUFFER, programs.indices, indices);

    const auto drawnAcross = [&](const Batch& batch) {
        // Sizes are gathered only for pictures on screen. Elsewhere the batch still holds zero,
        // which would pass for a picture drawn at no size, so infinity is given instead.
        return _onScreen && batch.paint == UiPaint::Picture ? batch.drawnAcross : Vector2(Infinity);
    };
    // The pictures painted for this draw, such as the icons of a screen that has just opened, are painted together.
    std::vector<const Texture*> textures;
    for (const Batch& batch : _batches) {
        if (!batch.texture) continue;
        // Each texture hears its size before `PaintAhead` gets the list, and `Bind` below is given
        // the same size.
        batch.texture->DrawnAcross(drawnAcross(batch));
        textures.push_back(batch.texture);
    }
    Texture::PaintAhead(textures);

    // What paints whole colours lays them over what lies under it as they are, which blending would only work out.
    const bool blending = glIsEnabled(GL_BLEND);
    std::size_t offset = 0;
    for (const Batch& batch : _batches) {
        // Blending is only ever taken away here: if the caller had it off, it stays off for all
        // batches, and the caller's state returns after the loop.
        Gl::SetEnabled(GL_BLEND, blending && !batch.opaque);
        Gl::Shader& shader = programs.For(batch.paint);
        shader.Use();
        shader.Set("uToClip", sheetToClip);
        if (batch.texture) gpu.Bind(*batch.texture, 0, drawnAcross(batch));
        SetScissor(batch.clip);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indices.size()), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(offset));
        gpu.CountDraw(batch.indices.size() / 3);
        // The offset is in bytes: a batch of one quad, six indices, moves it on by 24. It relies
        // on the indices having been joined in the order of the batches.
        offset += batch.indices.size() * sizeof(std::uint32_t);
    }
    Gl::SetEnabled(GL_BLEND, blending);
    SetScissor(std::nullopt);
    glBindVertexArray(0);
    _vertices.clear();
    _batches.clear();
}

void UiBatcher::DrawRenderers(OverlayContext& context, std::span<Renderer* const> renderers,
                              const std::optional<Rect>& clip, float alpha) {
    // Deep enough for a model as large as the screen.
    const Vector2 size = Screen::Size();
    const float depth = 2 * std::max(size.x, size.y);
    // Half the screen's height as the orthographic size makes one unit one pixel. On a screen of
    // 1600 by 900 the depth is 3200, so the view starts at z = -3200 and takes in z from -3199 to
    // 3200, which leaves room on both sides of the sheet.
    const View view{.position = {size / 2.0f, -depth},
                    .orthographic = true,
                    .orthographicSize = size.y / 2,
                    .aspect = size.x / size.y,
                    .nearClip = 1,
                    .farClip = 2 * depth};
    SetScissor(clip);
    context.DrawRenderers(renderers, view, alpha);
    SetScissor(std::nullopt);
}

} // namespace Engine
