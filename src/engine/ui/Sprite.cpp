/*
 * Finds a sprite's texture and carries the sprite through JSON, where it is either a name or a
 * number that links to a shared texture.
 */
#include "engine/ui/Sprite.h"

#include "engine/json/Fields.h"
#include "engine/ui/sprites/SpriteLibrary.h"

namespace Engine {

std::string Sprite::StyleName() const {
    constexpr std::string_view Prefix = "style:";
    return _name.starts_with(Prefix) ? _name.substr(Prefix.size()) : "";
}

std::shared_ptr<Texture> Sprite::GetTexture() const {
    // A sprite built from a name holds no texture of its own, so a style gives null here.
    return _name.empty() || !StyleName().empty() ? _texture : GetSystem<SpriteLibrary>().TextureOf(_name);
}

void Sprite::Read(const Reader& reader) {
    if (reader.IsNumber() && reader.Links()) {
        *this = Sprite(std::static_pointer_cast<Texture>(reader.Links()->Shared(reader.Value())));
        return;
    }
    *this = Sprite(reader.AsString());
    // Only content is checked; the name is already stored when the failure is reported.
    if (reader.Form() == JsonForm::Content && *this && !GetSystem<SpriteLibrary>().Exists(_name)) {
        reader.Fail("there is no sprite \"" + _name + '"');
    }
}

void Sprite::Write(Writer& writer) const {
    if (_texture && writer.Links()) {
        writer.Value() = writer.Links()->Share(_texture);
    } else {
        writer.SetString(_name);
    }
}

} // namespace Engine
