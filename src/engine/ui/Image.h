#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace Engine {

/// `Horizontal` fills from the left, `Vertical` from the bottom, `Radial` clockwise from the top.
enum class ImageFill { None, Horizontal, Vertical, Radial };

/// Draws a sprite, or else a rounded rectangle in a named style, or else a plain rectangle; all tinted by its colour.
class Image : public Graphic {
public:
    const Sprite& GetSprite() const { return _sprite; }
    void SetSprite(Sprite sprite);
    /// Shows a texture, stretched over the rectangle.
    void SetTexture(std::shared_ptr<Texture> texture);
    void SetPreserveAspect(bool preserve);
    /// The part of the sprite to show; (0, 0) is its top left.
    void SetUvRect(const Rect& uv);

    const std::string& Style() const { return _style; }
    void SetStyle(std::string style);
    /// While set, a rounded rectangle takes the "disabled" style's colours and a sprite turns grey.
    void SetLooksDisabled(bool disabled);

    float FillAmount() const { return _fillAmount; }
    /// An image that had no fill becomes a horizontal one.
    void SetFillAmount(float amount);
    void SetFill(ImageFill fill, bool reversed = false);

    void Describe(Fields& f) override;

protected:
    void BuildMesh(UiMesh& mesh, const Rect& box, const Color& tint) override;
    bool BlocksByDefault() const override;

private:
    void BuildShape(UiMesh& mesh, const Rect& box, const Color& tint, const std::string& styleName) const;
    void BuildPicture(UiMesh& mesh, const Rect& box, const Color& tint) const;
    /// The share of a box that a horizontal or vertical fill leaves, from (0, 0) to (1, 1).
    Rect FilledShare(Vector2 least = Vector2(0)) const;

    template <class T>
    void Change(T& member, T value);

    Sprite _sprite;
    bool _showsSprites = false; ///< Once it has, no sprite means nothing to draw rather than a blank box.
    std::string _style;
    std::optional<float> _radius;
    std::optional<float> _outline;
    std::optional<float> _lip;
    std::optional<float> _shadow;
    bool _preserveAspect = true;
    Vector4 _uv{0, 0, 1, 1}; ///< x, y, width, height
    ImageFill _fill = ImageFill::None;
    float _fillAmount = 1;
    bool _fillReversed = false;
    bool _looksDisabled = false;
};

} // namespace Engine
