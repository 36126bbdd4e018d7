/*
 * Maps a material to and from content: field by field, or as a copy of a whole document named by
 * its path.
 */
#include "engine/render/Material.h"

#include "engine/content/Content.h"
#include "engine/render/Texture.h"

namespace Engine {
namespace {

/// A texture is set by code. As a field it only passes from a tree to its clone.
struct SharedTexture {
    std::shared_ptr<const Texture>& texture;

    void Read(const Reader& reader) {
        if (reader.Links()) texture = std::static_pointer_cast<const Texture>(reader.Links()->Shared(reader.Value()));
        // Checked after the lookup, so a texture that the material already holds passes even
        // without links.
        if (!texture) reader.Fail("a texture cannot be set in content; use a pattern");
    }
    void Write(Writer& writer) const {
        if (texture && writer.Links())
            writer.Value() = writer.Links()->Share(std::const_pointer_cast<Texture>(texture));
    }
};

} // namespace

void Material::Describe(Fields& f) {
    // The wrapper refers to the member itself, so reading through it sets `texture` directly.
    SharedTexture shared{texture};
    f("color", color);
    f("emission", emission);
    f("opacity", opacity);
    f("gloss", gloss);
    f("desaturation", desaturation);
    f("blend", blend);
    f("pattern", pattern);
    f("unlit", unlit);
    f("doubleSided", doubleSided);
    f("fog", fog);
    f("depthTest", depthTest);
    f("depthWrite", depthWrite);
    f("texture", shared);
    f("uvScale", uvScale);
    f("uvOffset", uvOffset);
    f("focusRadius", focusRadius);
}

void Material::Read(const Reader& reader) {
    if (!reader.IsString()) return reader.ReadRecord(this, Detail::DescribeRecord<Material>);
    const std::string path = reader.AsString();
    // Every field is replaced by the document's, and the copy keeps later edits away from the
    // loaded material.
    if (!Content::Exists(path)) reader.Fail("there is no material at \"" + path + '"');
    *this = *Content::Load<Material>(path);
}

} // namespace Engine
