#pragma once

#include "engine/render/Sky.h"
#include "game/common/Game.h"

#include <variant>

namespace Engine {
class Light;
}

namespace Vostrelin {
/// One change to the scene's sun, ambient light or sky. In content: `{"type": "ColorLightOverride", "_color": ...}`.
class LightOverride {
public:
    using Value = std::variant<Color, float, Vector3, std::optional<Sky>>;

    virtual ~LightOverride() = default;
    /// The present value of whatever this changes.
    virtual Value ReadCurrent(const Light& light) const = 0;
    virtual void Apply(Light& light) const = 0;
    /// Takes what `ReadCurrent` of the same class returned.
    virtual void WriteValue(Light& light, const Value& value) const = 0;
    virtual void Describe(Fields& f) = 0;
};

/// Overrides that are applied, and undone, together.
class LightOverridesSet {
public:
    class Builder;
    using List = std::vector<std::shared_ptr<LightOverride>>;

    LightOverridesSet() = default;
    explicit LightOverridesSet(List overrides) : _overrides(std::make_shared<List>(std::move(overrides))) {}
    /// Over the list itself, not a copy: what is added to it later belongs to the set too.
    explicit LightOverridesSet(std::shared_ptr<List> overrides) : _overrides(std::move(overrides)) {}

    static Builder Create();

    const List& Overrides() const;

private:
    std::shared_ptr<List> _overrides;
};

/// Puts a set together in code, one change after another.
class LightOverridesSet::Builder {
public:
    Builder& WithColor(Color color);
    Builder& WithIntensity(float intensity);
    Builder& WithPosition(Vector3 position);
    Builder& WithShadowStrength(float strength);
    Builder& WithRotation(Vector3 eulerAngles);
    Builder& WithSkybox(std::optional<Sky> skybox);
    Builder& WithAmbientColor(Color color);

    /// Over the builder's own list, so that changes added to the builder afterwards join the set.
    LightOverridesSet Build() const { return LightOverridesSet(_overrides); }

private:
    template <class TOverride, class T>
    Builder& With(T value);

    std::shared_ptr<List> _overrides = std::make_shared<List>();
};

/// A set of overrides as an asset.
class LightOverridesHolder {
public:
    /// Leaves out null entries.
    LightOverridesSet ToOverridesSet() const;

    void Describe(Fields& f) { f("_overrides", _overrides); }

private:
    std::vector<std::shared_ptr<LightOverride>> _overrides;
};

} // namespace Vostrelin
