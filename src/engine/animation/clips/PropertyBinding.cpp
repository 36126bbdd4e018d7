/*
 * Gives the mixer one way to read and write very different properties. BindProperty picks the
 * object that owns the property, packs its present value into four numbers and returns it with a
 * setter that unpacks such numbers again. Bind does this for a getter and setter pair, and
 * BindShape for a blend shape that several renderers may share. A missing owner comes out as an
 * empty result all the way up, so callers can pass on whatever a lookup gave.
 */
#include "engine/animation/clips/PropertyBinding.h"

#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

namespace Engine {
namespace {

using Binding = std::optional<PropertyBinding>;

// Fills all four components, though Unpack reads only x for single numbers and flags.
Vector4 Pack(float value) {
    return Vector4(value);
}
Vector4 Pack(Vector2 value) {
    return {value, 0, 0};
}
Vector4 Pack(Vector3 value) {
    return {value, 0};
}
Vector4 Pack(Color value) {
    return value.ToVector();
}
using Engine::Pack;

template <class T>
T Unpack(Vector4 value) {
    if constexpr (std::same_as<T, Quaternion>)
        return UnpackRotation(value);
    else if constexpr (std::same_as<T, Color>)
        return Color::FromVector(value);
    else if constexpr (std::same_as<T, bool>)
        return value.x >= 0.5f;
    else if constexpr (std::same_as<T, float>)
        return value.x;
    else
        return T(value);
}

/// Setting only what has changed spares a held pose the work that follows from moving.
template <class Owner, class Getter, class Setter>
Binding Bind(Owner* owner, Getter get, Setter set) {
    if (!owner) return std::nullopt;
    // The setter may be called long after binding, so it keeps a Ref, which turns empty when the
    // owner is destroyed, and not the bare pointer.
    return PropertyBinding{Pack((owner->*get)()), [ref = Ref<Owner>(owner), get, set](Vector4 packed) {
                               if (!ref) return;
                               const auto present = (*ref.*get)();
                               // The type to unpack to is whatever the getter returns, so getter
                               // and setter have to agree on it.
                               const auto value = Unpack<std::remove_const_t<decltype(present)>>(packed);
                               if (value != present) (*ref.*set)(value);
                           }};
}

/// A layout need not write out a rectangle that fills its parent; a bone of a model in a layout has none.
UiRect* RectOf(Node& node) {
    // Null means that the node is not laid out as UI: its position then falls back to the local
    // position, and its size cannot be bound.
    return node.Get<UiComponent>() ? &UiRect::Of(node) : node.Get<UiRect>();
}

// Drives the shape on every renderer at or below the node that has it, inactive ones included, so
// that meshes split into parts move together. The first renderer found supplies the current weight
// for all of them.
Binding BindShape(Node& node, const std::string& shape) {
    std::vector<Ref<SkinnedMeshRenderer>> renderers;
    for (auto* renderer : node.GetAllInChildren<SkinnedMeshRenderer>(Search::IncludeInactive))
        if (renderer->BlendShapeIndex(shape) >= 0) renderers.emplace_back(renderer);
    if (renderers.empty()) return std::nullopt;
    const float weight = renderers.front()->BlendShapeWeight(renderers.front()->BlendShapeIndex(shape));
    // The index is looked up per renderer, since the same name may sit at different places in
    // different meshes.
    return PropertyBinding{Pack(weight), [renderers, shape](Vector4 packed) {
                               for (const auto& renderer : renderers)
                                   if (renderer)
                                       renderer->SetBlendShapeWeight(renderer->BlendShapeIndex(shape), packed.x);
                           }};
}

} // namespace

Binding BindProperty(Node& node, ClipProperty property, const std::string& shape) {
    switch (property) {
    case ClipProperty::Position:
        // UI nodes are moved through their rectangle, others through their transform.
        if (auto* rect = RectOf(node)) return Bind(rect, &UiRect::AnchoredPosition, &UiRect::SetAnchoredPosition);
        return Bind(&node, &Node::LocalPosition, &Node::SetLocalPosition);
    case ClipProperty::Rotation: return Bind(&node, &Node::LocalRotation, &Node::SetLocalRotation);
    case ClipProperty::Scale: return Bind(&node, &Node::LocalScale, &Node::SetLocalScale);
    case ClipProperty::Size: return Bind(RectOf(node), &UiRect::SizeDelta, &UiRect::SetSizeDelta);
    case ClipProperty::Shape: return BindShape(node, shape);
    case ClipProperty::Alpha:
        // A CanvasGroup takes precedence over a Graphic on the same node.
        if (auto* group = node.Get<CanvasGroup>()) return Bind(group, &CanvasGroup::Alpha, &CanvasGroup::SetAlpha);
        return Bind(node.Get<Graphic>(), &Graphic::Alpha, &Graphic::SetAlpha);
    case ClipProperty::Color: return Bind(node.Get<Graphic>(), &Graphic::GetColor, &Graphic::SetColor);
    case ClipProperty::Fill: return Bind(node.Get<Image>(), &Image::FillAmount, &Image::SetFillAmount);
    case ClipProperty::Active: return Bind(&node, &Node::IsActiveSelf, &Node::SetActive);
    }
    return std::nullopt;
}

} // namespace Engine
