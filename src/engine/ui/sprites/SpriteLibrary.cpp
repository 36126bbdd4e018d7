#include "engine/ui/sprites/SpriteLibrary.h"

#include "engine/content/Content.h"
#include "engine/core/Strings.h"
#include "engine/render/Portrait.h"
#include "engine/render/Texture.h"
#include "engine/scene/Template.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiStyle.h"
#include "engine/ui/sprites/Icon.h"
#include "engine/ui/text/Fonts.h"

namespace Engine {
namespace {

constexpr std::string_view ModelPrefix = "model:";
constexpr float EmojiOutlinePixels = 9;

/// The one character of an emoji's name, or 0.
char32_t EmojiOf(const std::string& name) {
    std::u32string characters = Strings::Decode(name);
    std::erase(characters, U'\uFE0F');
    return characters.size() == 1 && characters.front() > 0x7F ? characters.front() : 0;
}

std::string IconPath(const std::string& name) {
    return "ui/icons/" + name;
}

} // namespace

bool SpriteLibrary::Exists(const std::string& name) const {
    if (_textures.contains(name)) return _textures.at(name) != nullptr;
    if (const std::string style = Sprite(name).StyleName(); !style.empty()) return UiStyle::Find(style) != nullptr;
    if (name.starts_with(ModelPrefix)) return Content::Exists(name.substr(ModelPrefix.size()));
    if (const char32_t emoji = EmojiOf(name)) return GetSystem<Fonts>().HasEmoji(emoji);
    return Content::Exists(IconPath(name));
}

std::shared_ptr<Texture> SpriteLibrary::TextureOf(const std::string& name) {
    const auto known = _textures.find(name);
    return known != _textures.end() ? known->second : _textures.emplace(name, MakeTexture(name)).first->second;
}

std::shared_ptr<Texture> SpriteLibrary::MakeTexture(const std::string& name) const {
    if (!Exists(name)) {
        Log::Error("There is no sprite \"{}\"", name);
        return nullptr;
    }
    if (name.starts_with(ModelPrefix)) return TakePortrait(Template(name.substr(ModelPrefix.size())));
    auto texture = Texture::Deferred(Icon::Pixels, Icon::Pixels, [this, name] {
        const bool outlined = EmojiOf(name) != 0 || Content::Load<Icon>(IconPath(name))->outline > 0;
        return Paint(name).ToBitmap(outlined ? Palette::Ink : Color::White);
    });
    texture->mipmaps = true;
    return texture;
}

Painting SpriteLibrary::Paint(const std::string& name) const {
    const char32_t emoji = EmojiOf(name);
    if (emoji == 0) return Content::Load<Icon>(IconPath(name))->Paint();
    const std::optional<Painting> picture = GetSystem<Fonts>().RenderEmoji(emoji);
    if (!picture) return {Icon::Pixels, Icon::Pixels};
    Painting painting = picture->FittedTo(Icon::Pixels, EmojiOutlinePixels + 3);
    painting.AddOutline(EmojiOutlinePixels, Palette::Ink);
    return painting;
}

} // namespace Engine
