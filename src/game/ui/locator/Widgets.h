#pragma once

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/layout/AspectRatioFitter.h"
#include "game/ui/locator/Widget.h"

namespace Vostrelin {

/// Shows a sprite, keeping its fitter at the sprite's aspect, or takes a colour.
class ImageWidget : public Widget {
public:
    void SetModel(const std::shared_ptr<WidgetModel>& model) override;
    Engine::Sprite Sprite() const { return _image->GetSprite(); }
    void SetSprite(Engine::Sprite sprite);
    Engine::Color Color() const { return _image->GetColor(); }
    void SetColor(Engine::Color color) { _image->SetColor(color); }
    /// The sprite alone, without showing the widget.
    void SetStyle(Engine::Sprite sprite) { SetSprite(std::move(sprite)); }
    /// Whether the masks above it cut it off.
    void SetMaskable(bool maskable) { _image->maskable = maskable; }

    void Describe(Fields& f) override;

private:
    Ref<Image> _image;
    Ref<AspectRatioFitter> _ratioFitter;
};

class AvatarWidget final : public ImageWidget {};
class BackgroundWidget final : public ImageWidget {};
class FrameWidget final : public ImageWidget {};
class IconWidget final : public ImageWidget {};

/// How a text is drawn besides its colour: its outline.
struct FontMaterial {
    std::optional<float> outline; ///< none: as the text's colour asks
    Engine::Color outlineColor = Palette::Ink;

    void Describe(Fields& f);
};

/// Shows a text, or several joined, through its format when it has one, or takes a colour.
class TextWidget : public Widget {
public:
    void SetModel(const std::shared_ptr<WidgetModel>& model) override;
    Engine::Color Color() const { return _contentText->GetColor(); }
    void SetColor(Engine::Color color) { _contentText->SetColor(color); }
    Vostrelin::FontMaterial FontMaterial() const { return {_contentText->Outline(), _contentText->OutlineColor()}; }
    void SetFontMaterial(const Vostrelin::FontMaterial& material);
    /// Whether the masks above it cut it off.
    void SetMaskable(bool maskable) { _contentText->maskable = maskable; }

    void SetContent(const std::string& value);
    void SetContent(const std::vector<std::string>& values);

    void Describe(Fields& f) override;

protected:
    Ref<Text> _contentText;

private:
    bool _useFormat = false;
    std::string _format;
};

class LevelWidget final : public TextWidget {};
class NicknameWidget final : public TextWidget {};
class PlacementTextWidget final : public TextWidget {};
class ReputationWidget final : public TextWidget {};

/// A text whose look a style model changes without showing it.
class TitleWidget final : public TextWidget {
public:
    struct Style {
        Vostrelin::FontMaterial _material;
        Engine::Color _color = Engine::Color::White;

        void Apply(TitleWidget& title) const;
        void Describe(Fields& f);
    };

    void SetModel(const std::shared_ptr<WidgetModel>& model) override;
};

/// Shown while its model says true.
class ContainerWidget : public WidgetOf<SimpleWidgetModel<bool>> {
protected:
    void SetModel(const SimpleWidgetModel<bool>& model) override { model.Value ? Show() : Hide(); }
};

class PlayerLabelWidget final : public ContainerWidget {};

} // namespace Vostrelin
