/*
 * Turns a label's string into placed characters and then into quads. Setters that can move
 * characters go through one compare-and-invalidate step, which drops two lazy caches, the parsed
 * text and the layout; const getters rebuild them when next asked. Parsed and placed characters
 * share one index, which ties a placed letter back to its colour, sprite and link. Changes that
 * affect drawing alone mark the mesh dirty and leave both caches as they are.
 */
#include "engine/ui/Text.h"

#include "engine/core/Strings.h"
#include "engine/ui/text/Fonts.h"
#include "engine/ui/text/GlyphAtlas.h"

namespace Engine {
namespace {

// Outline widths are in ems: 0.12 on a letter of size 50 is 6 units.
constexpr float DefaultOutline = 0.12f;
constexpr float WidestOutline = 0.2f;
/// Text at least this bright gets the outline; darker text is taken to stand on paper.
constexpr float LightGrey = 0.55f;
/// In ems: every letter is a little fatter than the font draws it, and a bold one more so.
constexpr float Weight = 0.012f;
constexpr float BoldWeight = 0.028f;

/// The distance field's value this far, in ems, outside a glyph.
float FieldAt(float ems) {
    // The outline of a glyph lies at 0.5, and the value falls to 0 at `Spread` pixels outside it.
    // A fatter glyph is therefore the same picture drawn with a lower threshold.
    return 0.5f - 0.5f * ems * GlyphField::PixelsPerEm / GlyphField::Spread;
}

/// The glyph grown by `grow` ems, in a quad no larger than that needs.
UiQuad GlyphQuad(const PlacedCharacter& character, float grow, const Color& color) {
    constexpr float Fringe = 0.06f;
    constexpr float Margin = static_cast<float>(GlyphField::Spread) / GlyphField::PixelsPerEm;
    const GlyphAtlas::Entry& entry = GetSystem<GlyphAtlas>().Find(character.code);
    // The share of the cell to cut from each side: what the grown glyph leaves of the margin, less
    // the fringe. Were the margin 0.25 ems, a growth of 0.012 would cut 0.178 ems. The same share
    // is cut from the box and from the texture coordinates, so the glyph keeps its scale.
    const Vector2 trim = std::max(Margin - grow - Fringe, 0.0f) / entry.box.Size();
    const Rect box = Rect::FromMinMax(character.origin + entry.box.PointAt(trim) * character.size,
                                      character.origin + entry.box.PointAt(1.0f - trim) * character.size);
    UiQuad quad = UiQuad::Covering(box, color, Rect::FromMinMax(entry.uv.PointAt(trim), entry.uv.PointAt(1.0f - trim)));
    quad.paint = UiPaint::Glyph;
    quad.texture = entry.page;
    quad.shape.x = FieldAt(grow);
    return quad;
}

} // namespace

REGISTER_COMPONENT(Text);

void Text::Describe(Fields& f) {
    Graphic::Describe(f);
    f("text", _text);
    f("size", _settings.size);
    f("align", _settings.alignment);
    f("wrap", _settings.wrap);
    f("lineSpacing", _settings.lineSpacing);
    f("letterSpacing", _settings.letterSpacing);
    f("richText", _richText);
    f("upperCase", _upperCase);
    f("autoSize", _autoSize);
    f("minSize", _minSize);
    f("margin", _margin);
    f("outline", _outline);
    f("outlineColor", _outlineColor);
    f("sprites", _sprites);
}

template <class T>
void Text::Change(T& member, T value) {
    // Setting an equal value ends here, so repeating the same text costs no new layout and raises
    // no event.
    if (member == value) return;
    member = std::move(value);
    Invalidate();
}

void Text::Invalidate() {
    _parsed.reset();
    _layout.reset();
    MarkMeshDirty();
    MarkLayoutDirty();
    // Raised last, so that a listener asking for the layout finds the caches dropped and gets one
    // made from the new value.
    changed.Raise();
}

void Text::SetText(std::string text) {
    Change(_text, std::move(text));
}

void Text::SetRichText(bool rich) {
    Change(_richText, rich);
}

void Text::SetFontSize(float size) {
    Change(_settings.size, size);
}

void Text::SetAutoSize(bool autoSize) {
    Change(_autoSize, autoSize);
}

void Text::SetMinFontSize(float size) {
    // The braces keep this argument out of the deduction of `T`, which then comes from `_minSize`
    // alone; a bare float would conflict with the optional.
    Change(_minSize, {size});
}

void Text::SetWrap(bool wrap) {
    Change(_settings.wrap, wrap);
}

void Text::SetAlignment(Alignment alignment) {
    Change(_settings.alignment, alignment);
}

void Text::SetMargin(const Insets& margin) {
    Change(_margin, margin);
}

void Text::SetSprites(std::vector<Sprite> sprites) {
    Change(_sprites, std::move(sprites));
}

void Text::SetOutline(float width, Color color) {
    _outline = width;
    _outlineColor = color;
    MarkMeshDirty();
}

void Text::SetMaxVisibleCharacters(int count) {
    if (std::exchange(_maxVisible, count) != count) MarkMeshDirty();
}

void Text::SetLineScale(int line, float scale) {
    if (_scaledLine == line && _lineScale == scale) return;
    _scaledLine = line;
    _lineScale = scale;
    MarkMeshDirty();
}

const RichText& Text::Parsed() const {
    if (_parsed) return *_parsed;
    _parsed = _richText ? RichText::Parse(_text) : RichText::Plain(_text);
    // Capitals are made after parsing, which is what keeps the tags out of it. 'q' (113) becomes
    // 'Q' (81), while 'é' stays as it is.
    if (_upperCase)
        for (RichCharacter& character : _parsed->characters)
            if (character.code >= U'a' && character.code <= U'z') character.code -= U'a' - U'A';
    return *_parsed;
}

std::string Text::PlainText() const {
    std::u32string plain;
    for (const RichCharacter& character : Parsed().characters) {
        if (character.sprite.empty()) plain += character.code;
    }
    return Strings::Encode(plain);
}

const TextLayout& Text::GetLayout() const {
    const Rect box = _margin.Shrink(GetRect().LocalRect());
    // A resized rectangle does not go through `Invalidate`, so the box is compared on each call
    // and a layout made for another box is replaced.
    if (!_layout || box != _layoutBox) {
        // Without auto-sizing the least size equals the full one, which leaves the fitting nothing
        // to shrink. With it, and no minimum given, a size of 50 may go down to 20.
        const float least = _autoSize ? _minSize.value_or(_settings.size * 0.4f) : _settings.size;
        _layout = TextLayout::MakeFitted(Parsed(), _settings, least, box, GetSystem<Fonts>());
        _layoutBox = box;
    }
    return *_layout;
}

Vector2 Text::SizeOf(const RichText& text, float wrapWidth) const {
    // The margins come off the width before the layout and are added to its result: a wrap width
    // of 200 with 10 on either side is laid out in 180.
    const Rect box{0, 0, std::isfinite(wrapWidth) ? wrapWidth - _margin.Horizontal() : 0, 0};
    return TextLayout::Make(text, _settings, box, GetSystem<Fonts>()).size +
           Vector2(_margin.Horizontal(), _margin.Vertical());
}

Vector2 Text::PreferredSize(std::string_view text, float wrapWidth) const {
    return SizeOf(_richText ? RichText::Parse(text) : RichText::Plain(text), wrapWidth);
}

float Text::PreferredWidth() const {
    return SizeOf(Parsed(), Infinity).x;
}

float Text::PreferredHeight() const {
    return SizeOf(Parsed(), GetRect().Width()).y;
}

LayoutSize Text::Measure(int axis) {
    // The height is that of the text wrapped at the rectangle's present width, so the width has to
    // be settled before the other axis is measured.
    return {.min = 0, .preferred = axis == 0 ? PreferredWidth() : PreferredHeight()};
}

std::optional<std::string> Text::LinkAt(Vector2 screenPoint) const {
    const Vector2 point = GetRect().ScreenToLocal(screenPoint);
    const std::vector<PlacedCharacter>& placed = GetLayout().characters;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const int link = Parsed().characters[i].link;
        // The cell spans the whole advance and the full height from descent to ascent, not just
        // the ink, so the room above a low letter belongs to the link too.
        const Rect cell{placed[i].origin.x, placed[i].origin.y - Fonts::Descent * placed[i].size, placed[i].advance,
                        (Fonts::Ascent + Fonts::Descent) * placed[i].size};
        if (link >= 0 && cell.Contains(point)) return Parsed().links.at(link);
    }
    return std::nullopt;
}

bool Text::HasCharacter(char32_t character) {
    return GetSystem<Fonts>().Has(character);
}

Sprite Text::SpriteOf(const RichCharacter& character) const {
    if (character.sprite.empty()) return Sprite(Strings::Encode(character.code));
    const std::optional<int> index = Strings::ParseInt(character.sprite);
    if (!index) return Sprite(character.sprite);
    // `<sprite=1>` picks the second entry. An index out of range gives an empty sprite, for which
    // `BuildMesh` adds no quad.
    return *index >= 0 && *index < std::ssize(_sprites) ? _sprites[*index] : Sprite();
}

void Text::BuildMesh(UiMesh& mesh, const Rect& /*box*/, const Color& tint) {
    // A width that was set wins over the rule of brightness, 0 included, which turns the outline
    // off; 0.3 is cut to 0.2.
    const float outline =
        std::min(_outline.value_or(tint.Grayscale() >= LightGrey ? DefaultOutline : 0), WidestOutline);
    const std::vector<PlacedCharacter>& placed = GetLayout().characters;
    const int shown = std::min<int>(static_cast<int>(placed.size()), _maxVisible);
    std::vector<char32_t> letters;
    for (int i = 0; i < shown; ++i)
        if (placed[i].visible && !placed[i].isSprite) letters.push_back(placed[i].code);
    GetSystem<GlyphAtlas>().Prepare(letters);
    for (int i = 0; i < shown; ++i) {
        const RichCharacter& source = Parsed().characters[i];
        const auto add = [&](const UiQuad& quad) -> UiQuad& {
            // The index stays with the quad so that `ScaleLine` can tell which line it belongs to.
            mesh.quads.emplace_back(quad).character = i;
            return mesh.quads.back();
        };
        // A character's own colour replaces the tint, alpha included; its own alpha is then
        // multiplied in.
        Color color = source.color.value_or(tint);
        color.a *= source.alpha;
        if (!placed[i].visible) continue;
        if (!placed[i].isSprite) {
            add(GlyphQuad(placed[i], source.bold ? BoldWeight : Weight, color));
            if (outline > 0)
                add(GlyphQuad(placed[i], outline, _outlineColor.WithAlpha(_outlineColor.a * color.a))).isBacking = true;
        } else if (const auto texture = SpriteOf(source).GetTexture()) {
            // A sprite keeps its own colours: it takes the character's alpha but nothing of the
            // tint.
            UiQuad& quad = add(
                UiQuad::Covering(Rect::FromMinMax(placed[i].min, placed[i].max), Color::White.WithAlpha(source.alpha)));
            quad.paint = UiPaint::Picture;
            quad.texture = texture.get();
            // The quad has only a bare pointer, so the mesh holds the shared one beside it.
            mesh.textures.push_back(texture);
        }
    }
    ScaleLine(mesh, placed);
    // All outlines go first, so that none covers its neighbour's letter; sprites last, for one batch of letters.
    std::ranges::stable_sort(mesh.quads, {}, [](const UiQuad& quad) {
        return quad.isBacking ? 0 : quad.paint == UiPaint::Glyph ? 1 : 2;
    });
}

void Text::ScaleLine(UiMesh& mesh, const std::vector<PlacedCharacter>& placed) const {
    if (_scaledLine < 0 || _lineScale == 1) return;
    const auto onLine = [&](int character) {
        return character >= 0 && character < std::ssize(placed) && placed[character].line == _scaledLine &&
               placed[character].visible;
    };
    // The ink is measured over the whole line, characters beyond `_maxVisible` included, so the
    // centre stays put while a text is revealed letter by letter.
    std::optional<Rect> ink;
    for (int i = 0; i < std::ssize(placed); ++i)
        if (onLine(i))
            ink = ink ? Rect::FromMinMax(glm::min(ink->Min(), placed[i].min), glm::max(ink->Max(), placed[i].max))
                      : Rect::FromMinMax(placed[i].min, placed[i].max);
    if (!ink) return;
    // Corners move away from this centre in proportion: at a scale of 1.5, one that lies 10 to its
    // right ends 15 to its right.
    const Vector2 centre = ink->Center();
    for (UiQuad& quad : mesh.quads)
        if (onLine(quad.character))
            for (UiVertex& corner : quad.corners)
                corner.position = centre + (corner.position - centre) * _lineScale;
}

void Text::OnEnable() {
    Graphic::OnEnable();
    MarkLayoutDirty();
}

void Text::OnDisable() {
    MarkLayoutDirty();
}

} // namespace Engine
