#pragma once

#include "engine/core/Runtime.h"
#include "engine/ui/sprites/Painting.h"

#include <optional>
#include <string>
#include <unordered_map>

namespace Engine {

class Texture;

/// Turns the names of sprites into textures, each once.
class SpriteLibrary : public System {
public:
    bool Exists(const std::string& name) const;
    /// The content document that a sprite's picture is made from: none for emoji, styles and textures.
    static std::optional<std::string> DocumentOf(const std::string& name);
    /// Null, with one error in the log, for a name that stands for nothing.
    std::shared_ptr<Texture> TextureOf(const std::string& name);
    /// Photographs and outlines the models asked for since the last call. It draws: call it between frames' drawing.
    void DevelopPortraits();
    /// Lets go of the textures that nothing else holds, nor anything drawn on screen, with their pixels, their GPU
    /// copies and the drawings they were painted from: they are made again when next asked for. For the start of a
    /// load, when the screens that showed them are gone.
    void DropUnused();

private:
    struct Drawing;

    std::shared_ptr<Texture> MakeTexture(const std::string& name);
    /// An icon's or an emoji's, read on this thread, so that it can be painted on any.
    std::shared_ptr<const Drawing> DrawingOf(const std::string& name);

    std::unordered_map<std::string, std::shared_ptr<Texture>> _textures;
    std::unordered_map<std::string, std::shared_ptr<const Drawing>> _drawings;
    std::vector<std::string> _undeveloped;
};

} // namespace Engine
