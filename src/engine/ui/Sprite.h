#pragma once

#include <memory>
#include <string>

namespace Engine {

class Reader;
class Texture;
class Writer;

/// A picture, named by a string in content:
///   "🐷"                 a colour emoji with an ink outline
///   "coin"               content/ui/icons/coin.json
///   "model:pig"          that model, photographed and outlined; "template:PATH" does the same for a template
///   "style:green"        a rounded rectangle of content/ui/styles.json, for code that swaps backgrounds
/// It is a cheap value: the pixels are made when it is first drawn. An empty sprite is no picture.
class Sprite {
public:
    Sprite() = default;
    explicit Sprite(std::string name) : _name(std::move(name)) {}
    explicit Sprite(std::shared_ptr<Texture> texture) : _texture(std::move(texture)) {}

    explicit operator bool() const { return !_name.empty() || _texture != nullptr; }
    bool operator==(const Sprite&) const = default;

    const std::string& Name() const { return _name; }
    /// Empty unless it names a style.
    std::string StyleName() const;
    /// Null for an empty sprite or a style.
    std::shared_ptr<Texture> GetTexture() const;

    void Read(const Reader& reader);
    void Write(Writer& writer) const;

private:
    std::string _name;
    std::shared_ptr<Texture> _texture;
};

} // namespace Engine
