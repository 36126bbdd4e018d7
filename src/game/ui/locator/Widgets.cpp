/*
 * Turns models into what images and texts show. Each `SetModel` tries the value types it knows in
 * turn, shows the widget and applies the value, and hides it for anything else, a null model
 * included. A title's style is the exception, changing the look and leaving visibility alone.
 * Strings all pass through the list form of `SetContent`, where the format is applied.
 */
#include "game/ui/locator/Widgets.h"

#include "engine/render/Texture.h"

#include <fmt/args.h>
#include <fmt/ranges.h>

namespace Vostrelin {

REGISTER_COMPONENT(ImageWidget);
// The classes without code of their own still matter: the locator matches the exact class, so each
// can be addressed separately.
REGISTER_COMPONENT(AvatarWidget);
REGISTER_COMPONENT(BackgroundWidget);
REGISTER_COMPONENT(FrameWidget);
REGISTER_COMPONENT(IconWidget);
REGISTER_COMPONENT(TextWidget);
REGISTER_COMPONENT(LevelWidget);
REGISTER_COMPONENT(NicknameWidget);
REGISTER_COMPONENT(PlacementTextWidget);
REGISTER_COMPONENT(ReputationWidget);
REGISTER_COMPONENT(TitleWidget);
REGISTER_COMPONENT(ContainerWidget);
REGISTER_COMPONENT(PlayerLabelWidget);

void ImageWidget::Describe(Fields& f) {
    Widget::Describe(f);
    f("_image", _image);
    f.Optional("_ratioFitter", _ratioFitter);
}

void ImageWidget::SetModel(const std::shared_ptr<WidgetModel>& model) {
    if (const Engine::Sprite* sprite = ValueOf<Engine::Sprite>(model)) {
        Show();
        SetSprite(*sprite);
    } else if (const Engine::Color* color = ValueOf<Engine::Color>(model)) {
        Show();
        SetColor(*color);
    } else {
        Hide();
    }
}

void ImageWidget::SetSprite(Engine::Sprite sprite) {
    _image->SetSprite(std::move(sprite));
    // `sprite` has been moved from, so the image is asked instead. Without a sprite or a known
    // size the fitter keeps its last ratio; a texture of 512 by 256 gives 2.
    if (!_image->GetSprite() || !_ratioFitter) return;
    // A picture made in pieces knows its size only once it is painted.
    if (const std::shared_ptr<Texture> texture = _image->GetSprite().GetTexture();
        texture && texture->Width() > 0 && texture->Height() > 0)
        _ratioFitter->SetAspectRatio(static_cast<float>(texture->Width()) / static_cast<float>(texture->Height()));
}

void FontMaterial::Describe(Fields& f) {
    f.Optional("outline", outline);
    f.Optional("outlineColor", outlineColor);
}

void TextWidget::Describe(Fields& f) {
    Widget::Describe(f);
    f("_contentText", _contentText);
    f.Optional("_useFormat", _useFormat);
    f.Optional("_format", _format);
}

void TextWidget::SetModel(const std::shared_ptr<WidgetModel>& model) {
    if (const std::string* value = ValueOf<std::string>(model)) {
        Show();
        SetContent(*value);
    } else if (const auto* values = ValueOf<std::vector<std::string>>(model)) {
        Show();
        SetContent(*values);
    } else if (const Engine::Color* color = ValueOf<Engine::Color>(model)) {
        Show();
        SetColor(*color);
    } else {
        Hide();
    }
}

void TextWidget::SetFontMaterial(const Vostrelin::FontMaterial& material) {
    // Without an outline width the outline colour is ignored too, and the text keeps the outline
    // it had.
    if (material.outline) _contentText->SetOutline(*material.outline, material.outlineColor);
}

void TextWidget::SetContent(const std::string& value) {
    // Wrapped in a list so that a single value goes through the format as well.
    SetContent(std::vector{value});
}

void TextWidget::SetContent(const std::vector<std::string>& values) {
    // Without the format, "Level" and "5" become "Level 5".
    if (!_useFormat) return _contentText->SetText(fmt::format("{}", fmt::join(values, " ")));
    // The number of values is known only at run time. With the format "{0}/{1}", "3" and "10" give
    // "3/10".
    fmt::dynamic_format_arg_store<fmt::format_context> arguments;
    for (const std::string& value : values)
        arguments.push_back(value);
    try {
        _contentText->SetText(fmt::vformat(_format, arguments));
    } catch (const fmt::format_error& error) {
        Log::Error("[{}] {}: the format \"{}\" does not take {} values: {}", TypeName(typeid(*this)), GetNode().Name(),
                   _format, values.size(), error.what());
    }
}

void TitleWidget::Style::Describe(Fields& f) {
    f.Optional("_material", _material);
    f.Optional("_color", _color);
}

void TitleWidget::Style::Apply(TitleWidget& title) const {
    title.SetFontMaterial(_material);
    // The colour is set every time, so a style that names none turns the title white.
    title.SetColor(_color);
}

void TitleWidget::SetModel(const std::shared_ptr<WidgetModel>& model) {
    // Tested first, because `TextWidget` does not know a style and would hide the title.
    if (const Style* style = ValueOf<Style>(model)) return style->Apply(*this);
    TextWidget::SetModel(model);
}

} // namespace Vostrelin
