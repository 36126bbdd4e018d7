#include "game/ui/locator/Widget.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <fmt/args.h>

namespace Vostrelin {
REGISTER_COMPONENT(ImageWidget);
REGISTER_COMPONENT(TextWidget);
REGISTER_COMPONENT(TitleWidget);
REGISTER_COMPONENT(ContainerWidget);
REGISTER_COMPONENT(AvatarWidget);
REGISTER_COMPONENT(BackgroundWidget);
REGISTER_COMPONENT(FrameWidget);
REGISTER_COMPONENT(IconWidget);
REGISTER_COMPONENT(LevelWidget);
REGISTER_COMPONENT(NicknameWidget);
REGISTER_COMPONENT(PlacementTextWidget);
REGISTER_COMPONENT(ReputationWidget);
REGISTER_COMPONENT(PlayerLabelWidget);

void Widget::Describe(Fields& f) {
    f("_ignoreLocator", _ignoreLocator);
    f("_visibilityHandler", _visibilityHandler);
}

Task<> Widget::Change(bool visible, const CancellationToken& ct) {
    std::exchange(_change, CancellationSource::Linked({DestroyToken(), ct})).Cancel();
    return _visibilityHandler->ChangeAsync(GetNode(), visible, _change.Token());
}

void ImageWidget::SetModel(const WidgetModel& model) {
    auto& image = GetNode().Require<Image>();
    if (const auto* sprite = std::get_if<Sprite>(&model))
        image.SetSprite(*sprite);
    else if (const auto* color = std::get_if<Color>(&model))
        image.SetColor(*color);
    else
        return SetVisible(false);
    SetVisible(true);
}

void TextWidget::Describe(Fields& f) {
    Widget::Describe(f);
    f("_format", _format);
}

void TextWidget::SetModel(const WidgetModel& model) {
    auto& label = GetNode().Require<Text>();
    if (const auto* text = std::get_if<std::string>(&model))
        label.SetText(Compose({*text}));
    else if (const auto* texts = std::get_if<std::vector<std::string>>(&model))
        label.SetText(Compose(*texts));
    else if (const auto* color = std::get_if<Color>(&model))
        label.SetColor(*color);
    else
        return SetVisible(false);
    SetVisible(true);
}

std::string TextWidget::Compose(const std::vector<std::string>& texts) const {
    if (!_format) return fmt::to_string(fmt::join(texts, " "));
    fmt::dynamic_format_arg_store<fmt::format_context> arguments;
    for (const std::string& text : texts)
        arguments.push_back(text);
    return fmt::vformat(*_format, arguments);
}

void TitleWidget::SetModel(const WidgetModel& model) {
    constexpr float OutlineWidth = 0.12f;
    const auto* style = std::get_if<TitleStyle>(&model);
    if (!style) return TextWidget::SetModel(model);
    auto& label = GetNode().Require<Text>();
    label.SetColor(style->color);
    label.SetOutline(OutlineWidth, style->outlineColor);
}

void ContainerWidget::SetModel(const WidgetModel& model) {
    SetVisible(std::holds_alternative<bool>(model) && std::get<bool>(model));
}

} // namespace Vostrelin
