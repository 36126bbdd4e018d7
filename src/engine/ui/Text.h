#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/layout/Layout.h"
#include "engine/ui/text/RichText.h"
#include "engine/ui/text/TextLayout.h"

namespace Engine {

/// A label. Unless told otherwise it is centred, stays on one line, shrinks to fit its rectangle, and has an ink
/// outline when its colour is light. See `RichText` for its tags.
class Text : public Graphic, public LayoutSource {
public:
    const std::string& GetText() const { return _text; }
    void SetText(std::string text);
    /// As it reads on screen: without tags and sprites.
    std::string PlainText() const;
    void SetRichText(bool rich);

    /// With auto-sizing, the largest size; `GetLayout().fontSize` is the one in use.
    float FontSize() const { return _settings.size; }
    void SetFontSize(float size);
    bool IsAutoSized() const { return _autoSize; }
    void SetAutoSize(bool autoSize);
    void SetMinFontSize(float size);
    /// The least size that auto-sizing goes down to, when it was given one.
    std::optional<float> MinFontSize() const { return _minSize; }
    void SetWrap(bool wrap);
    Alignment GetAlignment() const { return _settings.alignment; }
    void SetAlignment(Alignment alignment);
    const Insets& Margin() const { return _margin; }
    void SetMargin(const Insets& margin);
    /// `width` is a share of the font size, 0.2 at most.
    void SetOutline(float width, Color color = Palette::Ink);
    /// None while the colour decides: light texts get one.
    std::optional<float> Outline() const { return _outline; }
    Color OutlineColor() const { return _outlineColor; }
    /// What `<sprite=0>`, `<sprite=1>`... show. To begin with: a coin and a ruby.
    void SetSprites(std::vector<Sprite> sprites);
    /// Hides the characters from this index on without moving the others.
    int MaxVisibleCharacters() const { return _maxVisible; }
    void SetMaxVisibleCharacters(int count);
    /// Draws one line's characters grown by `scale` about the middle of their ink, moving no other character; a
    /// negative line, or a scale of 1, draws every line as laid out.
    void SetLineScale(int line, float scale);

    /// Lines and glyph metrics, always up to date.
    const TextLayout& GetLayout() const;
    int CharacterCount() const { return static_cast<int>(Parsed().characters.size()); }
    /// The room that a text needs at the full font size, margins included.
    Vector2 PreferredSize(std::string_view text, float wrapWidth = Infinity) const;
    float PreferredWidth() const;
    /// When wrapped at the present width.
    float PreferredHeight() const;
    std::optional<std::string> LinkAt(Vector2 screenPoint) const;
    /// Whether any of the fonts can draw it.
    static bool HasCharacter(char32_t character);

    /// After a change of the text or of anything that moves its characters, but for the rectangle's size.
    Event<> changed;

    LayoutSize Measure(int axis) override;
    void Describe(Fields& f) override;

protected:
    void BuildMesh(UiMesh& mesh, const Rect& box, const Color& tint) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    const RichText& Parsed() const;
    Vector2 SizeOf(const RichText& text, float wrapWidth) const;
    Sprite SpriteOf(const RichCharacter& character) const;
    void Invalidate();
    void ScaleLine(UiMesh& mesh, const std::vector<PlacedCharacter>& placed) const;

    template <class T>
    void Change(T& member, T value);

    std::string _text;
    TextSettings _settings;
    bool _richText = true;
    /// Shows the letters a to z in capitals, whatever the text says; the tags of rich text are left alone.
    bool _upperCase = false;
    bool _autoSize = true;
    std::optional<float> _minSize;
    Insets _margin;
    std::optional<float> _outline;
    Color _outlineColor = Palette::Ink;
    std::vector<Sprite> _sprites{Sprite("coin"), Sprite("ruby")};
    int _maxVisible = std::numeric_limits<int>::max();
    int _scaledLine = -1;
    float _lineScale = 1;

    mutable std::optional<RichText> _parsed;
    mutable std::optional<TextLayout> _layout;
    mutable Rect _layoutBox;
};

} // namespace Engine
