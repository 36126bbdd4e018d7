#include "engine/ui/sprites/SpriteLibrary.h"

#include "engine/content/Content.h"
#include "engine/core/SideBySide.h"
#include "engine/core/Strings.h"
#include "engine/platform/Allocator.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/Template.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiStyle.h"
#include "engine/ui/sprites/Icon.h"
#include "engine/ui/text/Fonts.h"

#include <cmath>
#include <cstdint>

namespace Engine {
namespace {

constexpr std::string_view ModelPrefix = "model:";
constexpr std::string_view TemplatePrefix = "template:";
/// Larger than the sprite, so that scaling it down smooths its edges.
constexpr int PortraitPixels = 448;

Painting Outlined(const Painting& picture, int pixels) {
    // In pixels of a picture at full size.
    constexpr float OutlinePixels = 9, MarginPixels = OutlinePixels + 3;
    const float scale = static_cast<float>(pixels) / Icon::Pixels;
    Painting painting = picture.FittedTo(pixels, MarginPixels * scale);
    painting.AddOutline(OutlinePixels * scale, Palette::Ink);
    return painting;
}

/// The one character of an emoji's name, or 0.
char32_t EmojiOf(const std::string& name) {
    std::u32string characters = Strings::Decode(name);
    std::erase(characters, U'\uFE0F');
    return characters.size() == 1 && characters.front() > 0x7F ? characters.front() : 0;
}

/// The document that a photographed sprite shows; none for other sprites.
std::optional<std::string> SubjectPath(const std::string& name) {
    if (name.starts_with(TemplatePrefix)) return name.substr(TemplatePrefix.size());
    if (!name.starts_with(ModelPrefix)) return std::nullopt;
    const std::string model = name.substr(0, name.find(' ')).substr(ModelPrefix.size());
    return model.starts_with("models/") ? model : "models/" + model;
}

std::string IconPath(const std::string& name) {
    return "ui/icons/" + name;
}

} // namespace

/// What an icon or an emoji is painted from.
struct SpriteLibrary::Drawing {
    std::shared_ptr<const Icon> icon;
    /// An emoji's picture at the size of its font, where the font has one: its premultiplied channels in bytes, as the
    /// font gives them, in a quarter of a painting's memory.
    std::optional<Bitmap> emoji;
    /// The drawings of the icons and emoji that the icon's shapes place, by name.
    std::unordered_map<std::string, std::shared_ptr<const Drawing>> insets;

    bool IsOutlined() const { return !icon || icon->outline > 0; }

    Painting Paint(int pixels) const {
        if (!icon && !emoji) return Painting(pixels, pixels);
        if (!icon) {
            Painting picture(emoji->width, emoji->height);
            for (int y = 0; y < picture.Height(); ++y)
                for (int x = 0; x < picture.Width(); ++x) {
                    const std::uint8_t* bytes = emoji->At(x, y);
                    picture.At(x, y) = Vector4(bytes[0], bytes[1], bytes[2], bytes[3]) / 255.0f;
                }
            return Outlined(picture, pixels);
        }
        return icon->Paint(pixels, [this](const std::string& name, int size) { return insets.at(name)->Paint(size); });
    }
};

std::optional<std::string> SpriteLibrary::DocumentOf(const std::string& name) {
    if (name.empty() || !Sprite(name).StyleName().empty() || EmojiOf(name)) return std::nullopt;
    return SubjectPath(name).value_or(IconPath(name));
}

bool SpriteLibrary::Exists(const std::string& name) const {
    if (_textures.contains(name)) return _textures.at(name) != nullptr;
    if (const std::string style = Sprite(name).StyleName(); !style.empty()) return UiStyle::Find(style) != nullptr;
    if (const auto subject = SubjectPath(name)) return Content::Exists(*subject);
    if (const char32_t emoji = EmojiOf(name)) return GetSystem<Fonts>().HasEmoji(emoji);
    return Content::Exists(IconPath(name));
}

std::shared_ptr<Texture> SpriteLibrary::TextureOf(const std::string& name) {
    const auto known = _textures.find(name);
    return known != _textures.end() ? known->second : _textures.emplace(name, MakeTexture(name)).first->second;
}

std::shared_ptr<Texture> SpriteLibrary::MakeTexture(const std::string& name) {
    if (!Exists(name)) {
        Log::Error("There is no sprite \"{}\"", name);
        return nullptr;
    }
    if (SubjectPath(name)) {
        _undeveloped.push_back(name);
        return std::make_shared<Texture>(Bitmap(Icon::Pixels, Icon::Pixels));
    }
    auto texture = Texture::Deferred(Icon::Pixels, Icon::Pixels, [drawing = DrawingOf(name)](Vector2Int size) {
        return drawing->Paint(size.x).ToBitmap(drawing->IsOutlined() ? Palette::Ink : Color::White);
    });
    texture->mipmaps = true;
    return texture;
}

void SpriteLibrary::DevelopPortraits() {
    const std::vector<std::string> names = std::exchange(_undeveloped, {});
    if (names.empty()) return;
    // Side by side, each thread's outline would take its own paintings at once: only where a load's peak covers them.
    const bool sideBySide = Allocator::MapsLargeBlocks();
    // The studio, the pictures read back and the outlines' paintings are megabytes, all freed here.
    const Allocator::Burst burst;
    std::vector<Template> subjects;
    for (const std::string& name : names)
        subjects.push_back(name.starts_with(ModelPrefix)
                               ? Template::FromJson({{"model", name.substr(ModelPrefix.size())}}, name)
                               : Template(*SubjectPath(name)));
    // All drawn first, so that the studio is given back before they are outlined.
    std::vector<Bitmap> pictures = DrawPortraits(subjects, {.width = PortraitPixels, .height = PortraitPixels});
    const auto outline = [&](std::size_t index, std::size_t) {
        pictures[index] = Outlined(Painting(pictures[index]), Icon::Pixels).ToBitmap(Palette::Ink);
    };
    if (sideBySide) {
        SideBySide(pictures.size(), outline);
    } else {
        for (std::size_t index = 0; index < pictures.size(); ++index)
            outline(index, 0);
    }
    for (std::size_t index = 0; index < names.size(); ++index) {
        Texture& texture = *_textures.at(names[index]);
        texture.EditPixels() = std::move(pictures[index]);
        texture.mipmaps = true;
    }
}

void SpriteLibrary::DropUnused() {
    // A name that stands for nothing keeps its null, so that it is not reported again.
    std::erase_if(_textures, [](const auto& entry) { return entry.second && entry.second.use_count() == 1; });
    std::erase_if(_undeveloped, [&](const std::string& name) { return !_textures.contains(name); });
    // An icon's drawing holds those of its insets: they are free only once it is gone.
    for (std::size_t before = 0; before != _drawings.size();) {
        before = _drawings.size();
        std::erase_if(_drawings, [](const auto& entry) { return entry.second.use_count() == 1; });
    }
}

std::shared_ptr<const SpriteLibrary::Drawing> SpriteLibrary::DrawingOf(const std::string& name) {
    if (const auto known = _drawings.find(name); known != _drawings.end()) return known->second;
    auto drawing = std::make_shared<Drawing>();
    if (const char32_t emoji = EmojiOf(name)) {
        if (const std::optional<Painting> picture = GetSystem<Fonts>().RenderEmoji(emoji)) {
            Bitmap& bytes = drawing->emoji.emplace(picture->Width(), picture->Height());
            for (int y = 0; y < bytes.height; ++y)
                for (int x = 0; x < bytes.width; ++x)
                    for (int channel = 0; channel < 4; ++channel)
                        bytes.At(x, y)[channel] =
                            static_cast<std::uint8_t>(std::lround(picture->At(x, y)[channel] * 255.0f));
        }
    } else {
        drawing->icon = Content::Load<Icon>(IconPath(name));
        for (const IconShape& shape : drawing->icon->shapes)
            if (!shape.icon.empty() && !drawing->insets.contains(shape.icon))
                drawing->insets.emplace(shape.icon, DrawingOf(shape.icon));
    }
    return _drawings[name] = std::move(drawing);
}

} // namespace Engine
