/*
 * Implements the single changes that can be made to a light, the ambient colour or the sky, and
 * the sets that carry them. A template reduces each change to a typed Get and Set and wraps the
 * value in a variant, so that a caller can keep the former value without knowing its type. Sets
 * come from the builder in code or from a holder asset. They only carry changes; applying and
 * undoing them is the caller's work.
 */
#include "game/device/light/LightOverride.h"

#include "engine/render/Light.h"
#include "engine/render/Rendering.h"

namespace Vostrelin {
namespace {
// Derived classes supply Get and Set. T must be one of the alternatives of Value, or ReadCurrent
// and WriteValue do not compile.
template <class T>
class OverrideOf : public LightOverride {
public:
    T value;

    Value ReadCurrent(const Light& light) const final { return Value(std::in_place_type<T>, Get(light)); }
    void Apply(Light& light) const final { Set(light, value); }
    // A value of another type throws std::bad_variant_access. One of the same type passes
    // unnoticed, for example an intensity written as a shadow strength, so a saved value must stay
    // with the override that read it.
    void WriteValue(Light& light, const Value& saved) const final { Set(light, std::get<T>(saved)); }
    void Describe(Fields& f) final { f(_field, value); }

protected:
    OverrideOf(std::string_view field, T initial) : value(std::move(initial)), _field(field) {}

private:
    virtual T Get(const Light& light) const = 0;
    virtual void Set(Light& light, const T& to) const = 0;

    // Only a view: the name passed in must outlive the object, as the string literals below do.
    std::string_view _field;
};

struct ColorLightOverride final : OverrideOf<Color> {
    ColorLightOverride() : OverrideOf("_color", Color::White) {}
    Color Get(const Light& light) const override { return light.color; }
    void Set(Light& light, const Color& to) const override { light.color = to; }
};

struct IntensityLightOverride final : OverrideOf<float> {
    IntensityLightOverride() : OverrideOf("_intensity", 1) {}
    float Get(const Light& light) const override { return light.intensity; }
    void Set(Light& light, const float& to) const override { light.intensity = to; }
};

struct PositionLightOverride final : OverrideOf<Vector3> {
    PositionLightOverride() : OverrideOf("_position", Vector3{0}) {}
    Vector3 Get(const Light& light) const override { return light.GetNode().Position(); }
    void Set(Light& light, const Vector3& to) const override { light.GetNode().SetPosition(to); }
};

struct ShadowStrengthLightOverride final : OverrideOf<float> {
    ShadowStrengthLightOverride() : OverrideOf("_shadowStrength", 1) {}
    float Get(const Light& light) const override { return light.shadowStrength; }
    void Set(Light& light, const float& to) const override { light.shadowStrength = to; }
};

struct RotationLightOverride final : OverrideOf<Vector3> {
    RotationLightOverride() : OverrideOf("_eulerAngles", Vector3{0}) {}
    Vector3 Get(const Light& light) const override { return light.GetNode().EulerAngles(); }
    void Set(Light& light, const Vector3& to) const override { light.GetNode().SetEulerAngles(to); }
};

// The light is ignored here, as the ambient colour lives in the global render settings.
struct AmbientColorLightOverride final : OverrideOf<Color> {
    AmbientColorLightOverride() : OverrideOf("_color", Color::White) {}
    Color Get(const Light&) const override { return Rendering::Settings().atmosphere.ambientColor; }
    void Set(Light&, const Color& to) const override { Rendering::Settings().atmosphere.ambientColor = to; }
};

// No sky is a value too: applying nullopt removes the sky, and a saved nullopt removes it again on
// undo.
struct SkyboxLightOverride final : OverrideOf<std::optional<Sky>> {
    SkyboxLightOverride() : OverrideOf("_skybox", std::nullopt) {}
    std::optional<Sky> Get(const Light&) const override { return Rendering::Settings().atmosphere.sky; }
    void Set(Light&, const std::optional<Sky>& to) const override { Rendering::Settings().atmosphere.sky = to; }
};

} // namespace

REGISTER_TYPE(LightOverride, ColorLightOverride);
REGISTER_TYPE(LightOverride, IntensityLightOverride);
REGISTER_TYPE(LightOverride, PositionLightOverride);
REGISTER_TYPE(LightOverride, ShadowStrengthLightOverride);
REGISTER_TYPE(LightOverride, RotationLightOverride);
REGISTER_TYPE(LightOverride, AmbientColorLightOverride);
REGISTER_TYPE(LightOverride, SkyboxLightOverride);

LightOverridesSet::Builder LightOverridesSet::Create() {
    return {};
}

const LightOverridesSet::List& LightOverridesSet::Overrides() const {
    // A default-made set has no list at all; the static one gives the returned reference something
    // lasting to refer to.
    static const List none;
    return _overrides ? *_overrides : none;
}

// Changes keep the order of the calls. When two touch the same property, the later one wins, as
// LightService applies them from first to last.
template <class TOverride, class T>
LightOverridesSet::Builder& LightOverridesSet::Builder::With(T value) {
    auto change = std::make_shared<TOverride>();
    change->value = std::move(value);
    _overrides->push_back(std::move(change));
    return *this;
}

LightOverridesSet::Builder& LightOverridesSet::Builder::WithColor(Color color) {
    return With<ColorLightOverride>(color);
}

LightOverridesSet::Builder& LightOverridesSet::Builder::WithIntensity(float intensity) {
    return With<IntensityLightOverride>(intensity);
}

LightOverridesSet::Builder& LightOverridesSet::Builder::WithPosition(Vector3 position) {
    return With<PositionLightOverride>(position);
}

LightOverridesSet::Builder& LightOverridesSet::Builder::WithShadowStrength(float strength) {
    return With<ShadowStrengthLightOverride>(strength);
}

LightOverridesSet::Builder& LightOverridesSet::Builder::WithRotation(Vector3 eulerAngles) {
    return With<RotationLightOverride>(eulerAngles);
}

LightOverridesSet::Builder& LightOverridesSet::Builder::WithSkybox(std::optional<Sky> skybox) {
    return With<SkyboxLightOverride>(std::move(skybox));
}

LightOverridesSet::Builder& LightOverridesSet::Builder::WithAmbientColor(Color color) {
    return With<AmbientColorLightOverride>(color);
}

LightOverridesSet LightOverridesHolder::ToOverridesSet() const {
    // Nulls are erased from a copy, which leaves the asset as it was. LightService follows each
    // entry without a check, so a null must not get through.
    auto overrides = _overrides;
    std::erase(overrides, nullptr);
    return LightOverridesSet(std::move(overrides));
}

} // namespace Vostrelin
