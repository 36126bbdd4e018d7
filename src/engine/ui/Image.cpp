/*
 * Builds an image's mesh from its settings. The setters go through Change, which marks the mesh
 * dirty only when a value differs. BuildMesh then chooses between a textured picture, a styled
 * shape and nothing. Horizontal and vertical fills shorten the box before the quads are made,
 * while a radial fill cuts the finished mesh.
 */
#include "engine/ui/Image.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiStyle.h"

namespace Engine {
namespace {

Rect PartOf(const Rect& whole, const Rect& share) {
    return Rect::FromMinMax(whole.PointAt(share.Min()), whole.PointAt(share.Max()));
}

/// The vertex at a point of an upright quad, from (0, 0) to (1, 1).
UiVertex VertexAt(const UiQuad& quad, Vector2 at) {
    // Corners 0 and 2 are opposite each other. Colour is mixed by height alone, so a gradient from
    // bottom to top survives the cut.
    const UiVertex& low = quad.corners[0];
    const UiVertex& high = quad.corners[2];
    return {glm::mix(low.position, high.position, at), Lerp(low.color, high.color, at.y),
            glm::mix(low.uv, high.uv, at)};
}

/// Replaces the mesh by a fan that covers `amount` of a turn about its centre.
void CutRadially(UiMesh& mesh, float amount, bool counterClockwise) {
    // A shape in several pieces has its frame last; its bottom and top pieces span the whole.
    UiQuad whole = mesh.quads.back();
    // Pieces 1 and 2 are read here, so a mesh of more than one piece needs at least three.
    if (mesh.quads.size() > 1) {
        whole.corners[0] = mesh.quads[1].corners[0];
        whole.corners[2] = mesh.quads[2].corners[2];
    }
    const auto onEdge = [&](float turns) {
        // Turns count from the top: 0 gives (0, 1), and 0.25 gives (1, 0), or (-1, 0) when
        // counterclockwise.
        const Vector2 way(std::sin(turns * 2 * Pi) * (counterClockwise ? -1.0f : 1.0f), std::cos(turns * 2 * Pi));
        // Dividing by the larger part pushes the direction out to the edge of the square: 0.125
        // turns give two equal parts and so land on the corner (1, 1).
        return VertexAt(whole, 0.5f + way / (2 * std::max(std::abs(way.x), std::abs(way.y))));
    };
    mesh.quads.clear();
    // One quad for each quarter begun: the centre, then the quarter's start, middle and end on the
    // edge. An amount of 0.3 makes two, and the second runs from 0.25 to 0.3 with its last two
    // corners together.
    for (int quarter = 0; static_cast<float>(quarter) < amount * 4; ++quarter) {
        const float from = static_cast<float>(quarter) / 4;
        mesh.quads.emplace_back(whole).corners = {VertexAt(whole, Vector2(0.5f)), onEdge(from),
                                                  onEdge(std::min(from + 0.125f, amount)),
                                                  onEdge(std::min(from + 0.25f, amount))};
    }
}

} // namespace

REGISTER_COMPONENT(Image);

void Image::Describe(Fields& f) {
    Graphic::Describe(f);
    f("sprite", _sprite);
    f("style", _style);
    f("radius", _radius);
    f("outline", _outline);
    f("lip", _lip);
    f("shadow", _shadow);
    f("preserveAspect", _preserveAspect);
    f("uv", _uv);
    f("fill", _fill);
    f("fillAmount", _fillAmount);
    f("fillReversed", _fillReversed);
    if (!_style.empty() && !UiStyle::Find(_style)) f.Require(false, "there is no style \"" + _style + '"');
}

template <class T>
void Image::Change(T& member, T value) {
    if (member == value) return;
    member = std::move(value);
    MarkMeshDirty();
}

void Image::SetSprite(Sprite sprite) {
    Change(_showsSprites, true);
    Change(_sprite, std::move(sprite));
}

void Image::SetTexture(std::shared_ptr<Texture> texture) {
    SetSprite(Sprite(std::move(texture)));
    SetPreserveAspect(false);
}

void Image::SetPreserveAspect(bool preserve) {
    Change(_preserveAspect, preserve);
}

void Image::SetUvRect(const Rect& uv) {
    Change(_uv, Vector4(uv.Min(), uv.Size()));
}

void Image::SetStyle(std::string style) {
    Change(_style, std::move(style));
}

void Image::SetLooksDisabled(bool disabled) {
    Change(_looksDisabled, disabled);
}

void Image::SetFillAmount(float amount) {
    // Without a fill mode the amount would have no effect. Choosing the mode this way also resets
    // the fill to not reversed.
    if (_fill == ImageFill::None) SetFill(ImageFill::Horizontal);
    Change(_fillAmount, Clamp01(amount));
}

void Image::SetFill(ImageFill fill, bool reversed) {
    Change(_fill, fill);
    Change(_fillReversed, reversed);
}

bool Image::BlocksByDefault() const {
    // A blank or styled panel blocks, and so does a sprite that stands for a style; a plain
    // picture does not.
    return !_sprite || !_sprite.StyleName().empty();
}

Rect Image::FilledShare(Vector2 least) const {
    Vector2 size(1);
    if (_fill == ImageFill::Horizontal) size.x = std::max(_fillAmount, least.x);
    if (_fill == ImageFill::Vertical) size.y = std::max(_fillAmount, least.y);
    // A reversed fill is anchored at the far end: a horizontal 0.25 covers x from 0.75 to 1.
    return _fillReversed ? Rect::FromMinMax(1.0f - size, Vector2(1)) : Rect::FromMinMax(Vector2(0), size);
}

void Image::BuildMesh(UiMesh& mesh, const Rect& box, const Color& tint) {
    // An empty box must stop here, because BuildShape divides by its size. The negated test also
    // turns away an amount that is not a number.
    if (box.IsEmpty() || (_fill != ImageFill::None && !(_fillAmount > 0))) return;
    // A sprite that carries a style name is drawn as a shape, and its style replaces the image's
    // own.
    const std::string styleName = _sprite ? _sprite.StyleName() : _style;
    if (_sprite && styleName.empty()) {
        BuildPicture(mesh, box, tint);
    } else if (!styleName.empty() || !_showsSprites) {
        BuildShape(mesh, box, tint, styleName);
    }
    if (_fill == ImageFill::Radial && !mesh.quads.empty()) CutRadially(mesh, _fillAmount, _fillReversed);
}

void Image::BuildShape(UiMesh& mesh, const Rect& box, const Color& tint, const std::string& styleName) const {
    const UiStyle* named = UiStyle::Find(styleName);
    if (!named && !styleName.empty()) Log::Error("{}: there is no style \"{}\"", GetNode().Path(), styleName);
    // With no style found the corners are square; the image's own values then override the style
    // one by one.
    UiStyle style = named ? *named : UiStyle{.radius = 0};
    style.radius = _radius.value_or(style.radius);
    style.outline = _outline.value_or(style.outline);
    style.lip = _lip.value_or(style.lip);
    style.shadow = _shadow.value_or(style.shadow);
    // Only the kit's coloured faces turn grey: a paper card that happens to be a button stays paper.
    if (const UiStyle* grey = _looksDisabled && style.highlight > 0 ? UiStyle::Find("disabled") : nullptr) {
        style.top = grey->top;
        style.bottom = grey->bottom;
    }
    // A filled shape keeps its round ends, so it is never shorter than they are.
    const Vector2 ends(std::min({2 * style.radius, box.width, box.height}));
    // With radius 20 in a 200 by 50 box the ends take 40, a share of 0.2 across, so a horizontal
    // fill of 0.05 is still drawn 40 wide.
    style.AddTo(mesh, PartOf(box, FilledShare(ends / box.Size())), tint);
}

void Image::BuildPicture(UiMesh& mesh, const Rect& box, const Color& tint) const {
    std::shared_ptr<const Texture> held = _sprite.GetTexture();
    // Taken before `held` is moved into the mesh, which then holds the texture that the quad
    // points at.
    const Texture* texture = held.get();
    if (!texture) return;
    mesh.textures.push_back(std::move(held));
    Vector2 size = box.Size();
    if (_preserveAspect) {
        // The proportions are those of the part shown, and a mirrored part has a negative size,
        // hence the absolute value. Half the width of a 200 by 100 texture counts as 100 by 100
        // and fills 150 by 150 of a 300 by 150 box.
        const Vector2 pixels = glm::abs(Vector2(texture->Width(), texture->Height()) * Vector2(_uv.z, _uv.w));
        size = pixels * std::min(size.x / pixels.x, size.y / pixels.y);
    }
    const Rect shown = Rect::FromMinMax(box.Center() - size / 2.0f, box.Center() + size / 2.0f);
    // The height is negative because v grows downward while the box grows upward: the default
    // gives v = 1 at the bottom and 0 at the top.
    const Rect uv{_uv.x, _uv.y + _uv.w, _uv.z, -_uv.w};
    // Box and uv are cut by the same share, so a fill crops the picture instead of squeezing it.
    UiQuad& quad =
        mesh.quads.emplace_back(UiQuad::Covering(PartOf(shown, FilledShare()), tint, PartOf(uv, FilledShare())));
    quad.paint = UiPaint::Picture;
    quad.texture = texture;
    quad.shape.x = _looksDisabled ? 1 : 0;
}

} // namespace Engine
