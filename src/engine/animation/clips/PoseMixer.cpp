/*
 * Mixes any number of clips into one pose. The first use of a clip resolves its tracks to slots,
 * and clips that animate the same property of the same node share a slot, which is where they
 * blend. Each Add puts weighted, absolute values into the slots; Apply fills the remaining weight
 * with the rest values, writes the result through the bindings and clears the sums. A pose is thus
 * some calls of Add followed by one Apply.
 */
#include "engine/animation/clips/PoseMixer.h"

#include "engine/animation/clips/PropertyBinding.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace Engine {
namespace {

// A path from the root wins over a descendant that merely has that name.
Ref<Node> FindNode(Node& root, const std::string& name) {
    if (name == ".") return root;
    const Ref<Node> child = root.Find(name);
    return child ? child : root.FindDescendant(name);
}

} // namespace

// `sum` and `weight` belong to the pose being built and are zero when a new one starts.
struct PoseMixer::Slot {
    Ref<Node> node;
    ClipProperty property;
    std::string shape;
    PropertyBinding binding;
    Vector4 rest;
    Vector4 sum{0};
    float weight = 0;

    /// From a track's value to the property's.
    Vector4 Absolute(Vector4 value) const {
        // Position and size are offsets from rest, scale is a factor: a rest scale of 2 and a
        // track value of 1.5 give 3. Shape, alpha, color, fill and active replace the rest value.
        switch (property) {
        case ClipProperty::Position:
        case ClipProperty::Size: return rest + value;
        case ClipProperty::Scale: return rest * value;
        case ClipProperty::Rotation: return Pack(UnpackRotation(rest) * Euler(Vector3(value)));
        default: return value;
        }
    }

    void Add(Vector4 value, float share) {
        // Of a rotation's two quaternions, only the one nearer the others averages well.
        if (property == ClipProperty::Rotation && glm::dot(sum, value) < 0) value = -value;
        // A weighted sum of quaternions is not of unit length; UnpackRotation normalizes it when
        // the binding writes it.
        sum += value * share;
        weight += share;
    }
};

PoseMixer::PoseMixer() = default;
PoseMixer::~PoseMixer() = default;

void PoseMixer::Bind(Node& root, const Asset<AnimationClip>& clip) {
    Bound(root, clip);
}

void PoseMixer::Add(Node& root, const Asset<AnimationClip>& clip, float seconds, float weight) {
    const BoundClip& bound = Bound(root, clip);
    for (std::size_t i = 0; i < bound.slots.size(); ++i) {
        if (!bound.slots[i]) continue;
        Slot& slot = _slots[*bound.slots[i]];
        slot.Add(slot.Absolute(clip->tracks[i].Sample(seconds, clip->length)), weight);
    }
}

void PoseMixer::Apply() {
    // By index: activating a node runs hooks, which may bind more clips.
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        Slot& slot = _slots[i];
        // Clips that weigh 0.75 together leave 0.25 to the rest value. A slot that no clip touched
        // in this pose goes back to rest entirely.
        slot.Add(slot.rest, 1 - slot.weight);
        slot.weight = 0;
        slot.binding.set(std::exchange(slot.sum, Vector4(0)));
    }
}

// Looks up by clip alone, so `root` matters only the first time and one mixer serves one root. The
// reference holds until another clip is bound.
const PoseMixer::BoundClip& PoseMixer::Bound(Node& root, const Asset<AnimationClip>& clip) {
    for (const BoundClip& bound : _clips)
        if (bound.clip == clip) return bound;
    BoundClip& bound = _clips.emplace_back(BoundClip{clip, {}});
    for (const ClipTrack& track : clip->tracks) {
        // Pushed even when empty, so that slots[i] goes with tracks[i]. As the failure is
        // remembered, the error is logged once per clip and not in every frame.
        bound.slots.push_back(SlotFor(root, track));
        if (!bound.slots.back() && !track.optional)
            Log::Error("Clip '{}' finds no {}{} of '{}' under {}", clip->name, EnumName(track.property), track.shape,
                       track.node, root.Path());
    }
    return bound;
}

// Gives an index, because `_slots` may move its elements as it grows.
std::optional<std::size_t> PoseMixer::SlotFor(Node& root, const ClipTrack& track) {
    const Ref<Node> node = FindNode(root, track.node);
    if (!node) return std::nullopt;
    for (std::size_t i = 0; i < _slots.size(); ++i)
        if (_slots[i].node == node && _slots[i].property == track.property && _slots[i].shape == track.shape) return i;

    auto binding = BindProperty(*node, track.property, track.shape);
    if (!binding) return std::nullopt;
    const std::string key = fmt::format("{}:{}{}", track.node, EnumName(track.property), track.shape);
    // A value already noted under this key wins over the current one, which may be in the middle
    // of a movement.
    if (!_restPose.contains(key)) _restPose[key] = binding->current;
    _slots.push_back({node, track.property, track.shape, std::move(*binding), _restPose[key]});
    return _slots.size() - 1;
}

} // namespace Engine
